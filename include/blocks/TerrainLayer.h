#ifndef BLOCKS_TERRAIN_LAYER_H
#define BLOCKS_TERRAIN_LAYER_H

// The terrain texture's layers, one picture each, in the order of its image
// list. Neutral is the picture of every block without one of its own.
enum class TerrainLayer : unsigned char {
  Neutral,
  Grass,
  Snow,
  Stone,
  Water,
  Dirt,
  Gravel,
  Sand,
  Sandstone,
  Bark,
  Leaves,
  Ice,
  Clay,
  CoalOre,
  IronOre,
  GoldOre,
  DiamondOre,
  RedstoneOre,
  LapisOre,
  Lava,
  Planks,
  Obsidian,
  Netherrack,
  Brick,
};

constexpr unsigned TerrainLayerCount = unsigned(TerrainLayer::Brick) + 1;

#endif
