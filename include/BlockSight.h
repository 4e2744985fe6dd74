#ifndef BLOCK_SIGHT_H
#define BLOCK_SIGHT_H

// What a block type does to a line of sight. Opaque blocks hide what lies
// behind them: the terrain's surface wraps them. See-through blocks (water,
// lava, glass, leaves, ice) let the world behind them show: they get a
// surface of their own, drawn over the terrain, and a line of sight passes
// them like air.

#include <cstdint>

enum class BlockSight : std::uint8_t { Air, SeeThrough, Opaque };

constexpr BlockSight blockSight(std::uint8_t blockType) {
  switch (blockType) {
  case 0:
    return BlockSight::Air;
  case 8:  // water
  case 9:  // still water
  case 10: // lava
  case 11: // still lava
  case 18: // leaves
  case 20: // glass
  case 79: // ice
    return BlockSight::SeeThrough;
  default:
    return BlockSight::Opaque;
  }
}

constexpr bool isOpaque(std::uint8_t blockType) {
  return blockSight(blockType) == BlockSight::Opaque;
}

constexpr bool isSeeThrough(std::uint8_t blockType) {
  return blockSight(blockType) == BlockSight::SeeThrough;
}

#endif
