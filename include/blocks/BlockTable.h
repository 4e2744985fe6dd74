#ifndef BLOCKS_BLOCK_TABLE_H
#define BLOCKS_BLOCK_TABLE_H

// Everything the client knows of a block type, one row per type id: what it
// is to a player's body and to a line of sight, how long a hand digs it, the
// light it gives and lets through, what it sounds like, its pictures and its
// name in the inventory. The physics, the digging, the terrain's surfaces
// and pictures and the item names all read it, so they cannot disagree.

#include <array>
#include <cstdint>
#include <string_view>

#include "blocks/TerrainLayer.h"

// What a block is to a player's body: something that stops them, a fluid
// they wade and swim in, or something they pass through (air, plants,
// torches, rails, snow layers, ...).
enum class BlockKind : std::uint8_t { Passable, Solid, Water, Lava };

// What a block does to a line of sight. Opaque blocks hide what lies behind
// them: the terrain's surface wraps them. See-through blocks (water, lava,
// glass, leaves, ice) let the world behind them show: they get a surface of
// their own, drawn over the terrain, and a line of sight passes them like
// air.
enum class BlockSight : std::uint8_t { Air, SeeThrough, Opaque };

// What a block sounds like under a foot or a tool; None for air and types the
// client does not know.
enum class BlockMaterial : std::uint8_t {
  None,
  Stone,
  Wood,
  Gravel,
  Grass, // grass and dirt alike
  Sand,
  Glass,
  Cloth,
  Snow,
  Water,
  Metal,
};

// The picture on each face of a block.
struct BlockPictures {
  TerrainLayer top;
  TerrainLayer side;
  TerrainLayer bottom;
};

constexpr BlockPictures everyFace(TerrainLayer layer) { return {layer, layer, layer}; }

// Light levels run from 0 (dark) to 15 (the brightest a block gives).
constexpr std::uint8_t MaxLight = 15;

struct BlockRow {
  // Lower case, for people reading the code and the logs; empty for a type
  // the client does not know.
  std::string_view name;
  BlockKind kind;
  // Ticks of digging by hand until the block breaks; 0 breaks at once.
  std::uint16_t digTicks;
  // Nothing breaks it (the world's floor).
  bool unbreakable;
  BlockSight sight;
  // The light the block gives, 0 to MaxLight.
  std::uint8_t lightGiven;
  // How much light loses passing through it: 0 for blocks that let it
  // through as air does, MaxLight for blocks that stop it.
  std::uint8_t lightDimmed;
  BlockMaterial material;
  BlockPictures pictures;
  // The name of the block as an item in the inventory; empty for blocks the
  // inventory shows without one.
  std::string_view itemName;
};

namespace BlockTable {
// Indexed by type. Constant data, so it may be read from any thread and
// before main.
extern const std::array<BlockRow, 256> Rows;
} // namespace BlockTable

// Types the client does not know have the row of a solid, opaque block that
// takes a second to dig, gives no light and stops it, sounds of nothing,
// shows the neutral picture and has no name: a player never walks into
// something the server has put there.
inline const BlockRow& blockRow(std::uint8_t blockType) { return BlockTable::Rows[blockType]; }

inline bool isSolid(std::uint8_t blockType) { return blockRow(blockType).kind == BlockKind::Solid; }

inline bool isFluid(std::uint8_t blockType) {
  const BlockKind kind = blockRow(blockType).kind;
  return kind == BlockKind::Water || kind == BlockKind::Lava;
}

inline bool isOpaque(std::uint8_t blockType) {
  return blockRow(blockType).sight == BlockSight::Opaque;
}

inline bool isSeeThrough(std::uint8_t blockType) {
  return blockRow(blockType).sight == BlockSight::SeeThrough;
}

#endif
