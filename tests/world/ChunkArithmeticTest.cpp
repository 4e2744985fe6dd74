/*
 * Checks how blocks and points map to chunks and how voxel types map to surface densities. Blocks
 * fall into chunks sixteen wide along x and z by floor division, with y always in layer 0.
 * WorldBounds gives every double or float a column, even an infinite or NaN one. TSVoxel equality
 * and density are pinned down for every type byte.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "world/ChunkPosition.h"
#include "world/TSVoxel.h"
#include "world/WorldBounds.h"

namespace {

TEST(ChunkArithmetic, BlockToChunkIsFloorDivision) {
  struct Case {
    Vox::Vector3DInt32 block;
    ChunkPosition chunk;
  };
  // Floor, not truncation: -17 / 16 truncates to -1 but floors to -2, and -1 lands in chunk -1,
  // not 0; y 127 and y 64 both stay in layer 0.
  const Case cases[] = {
      {{-1, 5, -1}, {-1, 0, -1}},   {{15, 127, 15}, {0, 0, 0}}, {{16, 0, 0}, {1, 0, 0}},
      {{-16, 0, -17}, {-1, 0, -2}}, {{0, 0, 0}, {0, 0, 0}},     {{-32, 64, 48}, {-2, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.block.x << ", " << c.block.y << ", " << c.block.z);
    EXPECT_EQ(chunkOfBlock(c.block.x, c.block.y, c.block.z), c.chunk);
  }
}

TEST(ChunkArithmetic, LowerCornerIsTheChunksFirstBlock) {
  EXPECT_EQ(chunkLowerCorner({-2, 0, 3}), Vox::Vector3DInt32(-32, 0, 48));
  EXPECT_EQ(chunkLowerCorner({1, 0, -1}), Vox::Vector3DInt32(16, 0, -16));
  const Vox::Vector3DInt32 corner = chunkLowerCorner({-1, 0, -1});
  EXPECT_EQ(chunkOfBlock(corner.x, corner.y, corner.z), ChunkPosition(-1, 0, -1));
  // The corner block and the block 15 along x and z and 127 up both map back to the same chunk,
  // its first and last block.
  EXPECT_EQ(chunkOfBlock(corner.x + 15, corner.y + 127, corner.z + 15),
            ChunkPosition(-1, 0, -1));
}

// What the server sends is checked against these bounds; what the player
// walks to is held within them; and any coordinate at all has a column.
TEST(WorldBoundsTest, PositionsWithinTheWorldAndTheColumnOfAnyPoint) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double edge = WorldBounds::HorizontalLimit;
  const double top = WorldBounds::HeightLimit;
  struct Case {
    double x, y, z;
    bool inside;
    ChunkPosition column;
  };
  // Points past the limits still get a column, clamped to ±134217712; a NaN coordinate counts as
  // 0, so NaN x with z 16 gives column 0, 0, 1.
  const Case cases[] = {
      {8.5, 70, -7.25, true, {0, 0, -1}},
      {-edge, -top, edge, true, {-134217712, 0, 134217712}},
      {std::nextafter(-edge, -inf), 0, 0, false, {-134217712, 0, 0}},
      {0, std::nextafter(top, inf), 0, false, {0, 0, 0}},
      {0, 0, 2147483648.0, false, {0, 0, 134217712}},
      {1e300, 0, -1e300, false, {134217712, 0, -134217712}},
      {inf, 64, -inf, false, {134217712, 0, -134217712}},
      {nan, 64, 16, false, {0, 0, 1}},
      {0, nan, 0, false, {0, 0, 0}},
      {0, -inf, 0, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
    EXPECT_EQ(WorldBounds::contains(c.x, c.y, c.z), c.inside);
    EXPECT_EQ(WorldBounds::columnOf(c.x, c.z), c.column);
    // The camera's single precision gives the same column.
    EXPECT_EQ(WorldBounds::columnOf(float(c.x), float(c.z)), c.column);
  }
}

TEST(TSVoxelTest, EqualityComparesBothBytes) {
  TSVoxel reserved(3);
  // Same type, different reserved byte: the pair must compare unequal.
  reserved.m_reserved = 1;
  EXPECT_EQ(TSVoxel(3), TSVoxel(3));
  EXPECT_NE(TSVoxel(3), TSVoxel(4));
  EXPECT_NE(TSVoxel(3), reserved);
  EXPECT_EQ(TSVoxel(), TSVoxel(0));
}

// Air and the see-through blocks (water, lava, leaves, glass, ice) are open
// to the terrain's surface; every other type, known or not, is inside it.
TEST(TSVoxelTest, OnlyAirAndSeeThroughTypesAreBelowTheThreshold) {
  const std::set<int> open = {0, 8, 9, 10, 11, 18, 20, 79};
  for (int type = 0; type <= 255; ++type) {
    SCOPED_TRACE(type);
    const TSVoxel voxel(static_cast<std::uint8_t>(type));
    // Density follows the type alone, 0 for the open types and 2 for the rest, which is why
    // setDensity(2) on air below still reads 0.
    EXPECT_EQ(voxel.getDensity(), open.count(type) ? 0 : 2);
    EXPECT_EQ(voxel.getDensity() < TSVoxel::getThreshold(), open.count(type) != 0);
    EXPECT_EQ(voxel.getMaterial(), type);
  }
  TSVoxel air;
  air.setDensity(2);
  EXPECT_EQ(air.getDensity(), 0);
}

} // namespace
