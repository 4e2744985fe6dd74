#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SurfaceCrossings.h"
#include "blocks/BlockTable.h"
#include "vox/MarchingCubes.h"
#include "world/BlockSurfaces.h"

namespace {

using Surface = Vox::SurfaceMesh<Vox::PositionMaterialNormal>;
using Vec = Vox::Vector3DFloat;
using Blocks = std::function<std::uint8_t(int x, int y, int z)>;

constexpr std::uint8_t Air = 0, Stone = 1, Water = 9, Trunk = 17, Leaves = 18, Glass = 20;
constexpr int Size = 8;

bool inside(int v, int low, int high) { return v >= low && v <= high; }

// The blocks of a box of Size corners a side, with the outer layer around it
// that the extractor reads for gradients only.
Vox::DensityGrid gridOf(const Blocks& blocks) {
  Vox::DensityGrid grid;
  grid.resize(Size + 2, Size + 2, Size + 2);
  for (int x = -1; x <= Size; ++x)
    for (int y = -1; y <= Size; ++y)
      for (int z = -1; z <= Size; ++z)
        grid.materials()[grid.index(x + 1, y + 1, z + 1)] = blocks(x, y, z);
  return grid;
}

// A segment from the middle of one block towards a neighbour's, a little off
// their common axis: it passes through the face between them, which the
// surface named covers when it crosses the segment, facing the neighbour.
struct Face {
  const char* what;
  Vec from, to;
  bool opaque;      // covered by the opaque surface
  bool seeThrough;  // covered by the see-through surface
};

struct Scene {
  std::string name;
  Blocks blocks;
  std::vector<Face> faces;
};

// A pond of water two blocks deep in stone; a pane of glass in a wall, with
// a room and another wall behind it; leaves around the top of a trunk.
const Scene Scenes[] = {
    {"pond",
     [](int x, int y, int z) -> std::uint8_t {
       if (y >= 5)
         return Air;
       return y >= 3 && inside(x, 2, 5) && inside(z, 2, 5) ? Water : Stone;
     },
     {{"the bed, seen from the water", {3.1f, 2, 3.15f}, {3.1f, 3, 3.15f}, true, false},
      {"the pond's side", {1, 3.1f, 3.15f}, {2, 3.1f, 3.15f}, true, false},
      {"the water's top", {3.1f, 4, 3.15f}, {3.1f, 5, 3.15f}, false, true},
      {"the ground beside the pond", {6.1f, 4, 6.15f}, {6.1f, 5, 6.15f}, true, false}}},
    {"window",
     [](int x, int y, int z) -> std::uint8_t {
       if (z == 5)
         return x == 3 && y == 3 ? Glass : Stone;
       return z >= 7 ? Stone : Air;
     },
     {{"the far wall, through the glass", {3.1f, 3.15f, 7}, {3.1f, 3.15f, 6}, true, false},
      {"the glass's front", {3.1f, 3.15f, 5}, {3.1f, 3.15f, 4}, false, true},
      {"the wall beside the glass", {5.1f, 3.15f, 5}, {5.1f, 3.15f, 4}, true, false}}},
    {"tree",
     [](int x, int y, int z) -> std::uint8_t {
       if (x == 3 && z == 3 && y <= 5)
         return Trunk;
       return inside(x, 2, 4) && inside(z, 2, 4) && inside(y, 4, 5) ? Leaves : Air;
     },
     {{"the trunk among the leaves", {3, 4.1f, 3.15f}, {4, 4.1f, 3.15f}, true, false},
      {"the leaves' outside", {4, 4.1f, 3.15f}, {5, 4.1f, 3.15f}, false, true},
      {"the trunk below the leaves", {3, 2.1f, 3.15f}, {4, 2.1f, 3.15f}, true, false}}},
};

// Every crossing triangle faces the way the segment runs: out of the blocks
// the surface wraps.
void expectCovered(const std::vector<SurfaceTriangle>& triangles, const Face& face, bool covered,
                   const char* surface) {
  std::size_t crossed = 0;
  for (const SurfaceTriangle& triangle : triangles)
    if (crosses(triangle, face.from, face.to)) {
      ++crossed;
      EXPECT_GT(facing(triangle, face.to - face.from), 0) << surface << ": " << face.what;
    }
  EXPECT_EQ(crossed, covered ? 1u : 0u) << surface << ": " << face.what;
}

TEST(BlockSurfaces, OpaqueBlocksHideAndSeeThroughBlocksMeetAir) {
  for (const Scene& scene : Scenes) {
    SCOPED_TRACE(scene.name);
    Vox::DensityGrid grid = gridOf(scene.blocks);
    Surface opaque, seeThrough;
    extractOpaqueSurface(grid, opaque);
    extractSeeThroughSurface(grid, seeThrough);
    ASSERT_GT(opaque.getNoOfIndices(), 0u);
    ASSERT_GT(seeThrough.getNoOfIndices(), 0u);
    for (const auto& vertex : opaque.getVertices())
      EXPECT_TRUE(isOpaque(std::uint8_t(vertex.getMaterial()))) << vertex.getMaterial();
    for (const auto& vertex : seeThrough.getVertices())
      EXPECT_TRUE(isSeeThrough(std::uint8_t(vertex.getMaterial()))) << vertex.getMaterial();
    const std::vector<SurfaceTriangle> opaqueTriangles = trianglesOf(opaque);
    const std::vector<SurfaceTriangle> seeThroughTriangles = trianglesOf(seeThrough);
    for (const Face& face : scene.faces) {
      expectCovered(opaqueTriangles, face, face.opaque, "opaque");
      expectCovered(seeThroughTriangles, face, face.seeThrough, "see-through");
    }
  }
}

TEST(BlockSurfaces, NothingSeeThroughGivesNoSeeThroughSurface) {
  Vox::DensityGrid grid = gridOf([](int, int y, int) { return y < 4 ? Stone : Air; });
  Surface seeThrough;
  extractSeeThroughSurface(grid, seeThrough);
  EXPECT_EQ(seeThrough.getNoOfIndices(), 0u);
  ASSERT_EQ(seeThrough.m_vecLodRecords.size(), 1u);
  EXPECT_EQ(seeThrough.m_vecLodRecords.front().endIndex, 0);
}

} // namespace
