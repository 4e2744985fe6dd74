#ifndef WORLD_BLOCK_SIGHT_H
#define WORLD_BLOCK_SIGHT_H

// What a block type does to a line of sight. Opaque blocks hide what lies
// behind them: the terrain's surface wraps them. See-through blocks (water,
// lava, glass, leaves, ice) let the world behind them show: they get a
// surface of their own, drawn over the terrain, and a line of sight passes
// them like air.

#include <array>
#include <cstdint>
#include <initializer_list>

enum class BlockSight : std::uint8_t { Air, SeeThrough, Opaque };

namespace BlockSightTable {

constexpr std::array<BlockSight, 256> make() {
  std::array<BlockSight, 256> table{};
  for (BlockSight& sight : table)
    sight = BlockSight::Opaque;
  table[0] = BlockSight::Air;
  for (std::uint8_t seeThrough : {8,   // water
                                  9,   // still water
                                  10,  // lava
                                  11,  // still lava
                                  18,  // leaves
                                  20,  // glass
                                  79}) // ice
    table[seeThrough] = BlockSight::SeeThrough;
  return table;
}

// A table rather than a switch: surfaces look up every block of a chunk.
constexpr std::array<BlockSight, 256> Table = make();

} // namespace BlockSightTable

constexpr BlockSight blockSight(std::uint8_t blockType) { return BlockSightTable::Table[blockType]; }

constexpr bool isOpaque(std::uint8_t blockType) {
  return blockSight(blockType) == BlockSight::Opaque;
}

constexpr bool isSeeThrough(std::uint8_t blockType) {
  return blockSight(blockType) == BlockSight::SeeThrough;
}

#endif
