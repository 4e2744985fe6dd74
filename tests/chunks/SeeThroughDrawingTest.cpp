// See-through blocks on screen: from in a lake and through a window, what
// lies behind the water or the glass shows, and the lake's top is seen from
// below.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "ChunkDrawingFixture.h"
#include "world/TerrainFog.h"
#include "world/TerrainMaterial.h"
#include "world/VoxelModifier.h"

namespace {

using Blocks = std::function<std::uint8_t(int x, int y, int z)>;

constexpr std::uint8_t Air = 0, Stone = 1, Water = 9, Glass = 20, Bricks = 45, Snow = 80;

// The blocks of the columns within a column of column (0, 0), written as
// chunk packets write them, meshed by the worker and drawn.
void drawBlocks(World& world, const Blocks& blocks) {
  const int radius = 1;
  std::size_t columns = 0;
  for (int cx = -radius; cx <= radius; ++cx)
    for (int cz = -radius; cz <= radius; ++cz, ++columns)
      world.model().loadChunk({cx, 0, cz});
  for (int cx = -radius; cx <= radius; ++cx)
    for (int cz = -radius; cz <= radius; ++cz) {
      const Vox::Vector3DInt32 lower = chunkLowerCorner({cx, 0, cz});
      VoxelModifier modifier(world.model(), {cx, 0, cz});
      for (int x = lower.x; x < lower.x + ChunkSizeX; ++x)
        for (int z = lower.z; z < lower.z + ChunkSizeZ; ++z)
          for (int y = 0; y < ChunkSizeY; ++y)
            modifier.setVoxelAt(x, y, z, TSVoxel(blocks(x, y, z)));
    }
  world.view().setDrawBudget(std::chrono::seconds(10));
  ASSERT_EQ(drawMeshes(world, columns), columns);
}

// A lake 15 blocks deep over a bed of `bed`.
Blocks lake(std::uint8_t bed) {
  return [bed](int, int y, int) { return y < 38 ? Stone : y < 40 ? bed : y < 55 ? Water : Air; };
}

// A floor, a pane of glass across the view at z 24 and a wall of `wall`
// behind it at z 28.
Blocks window(std::uint8_t wall) {
  return [wall](int, int y, int z) -> std::uint8_t {
    if (y < 40)
      return Stone;
    if (y < 56 && z == 24)
      return Glass;
    return y < 60 && z >= 28 ? wall : Air;
  };
}

struct View {
  Ogre::Vector3 eye, target;
};

// The picture of the blocks from a view, without fog.
std::vector<Ogre::uint8> picture(TestShell& shell, const Blocks& blocks, const View& view) {
  World world(shell);
  shell.cameraNode()->setPosition(view.eye);
  drawBlocks(world, blocks);
  shell.cameraNode()->setPosition(view.eye);
  shell.setCameraDirection(view.target - view.eye);
  updateAndCull(world);
  setTerrainFog(Ogre::ColourValue::Black, NoFog);
  EXPECT_TRUE(shell.update(true));
  return frameOf(shell);
}

// The mean difference of two pictures over all channels, 0 to 255.
double meanDifference(const std::vector<Ogre::uint8>& a, const std::vector<Ogre::uint8>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    sum += std::abs(int(a[i]) - int(b[i]));
  return sum / double(a.size());
}

// The share of pixels that are not the black background.
double coveredShare(const std::vector<Ogre::uint8>& picture) {
  std::size_t covered = 0;
  for (std::size_t i = 0; i < picture.size(); i += 3)
    covered += picture[i] + picture[i + 1] + picture[i + 2] > 0;
  return double(covered) / double(picture.size() / 3);
}

// The spread of the pixels' brightness: a picture of one colour has none.
double brightnessSpread(const std::vector<Ogre::uint8>& picture) {
  double sum = 0, squares = 0;
  const double pixels = double(picture.size() / 3);
  for (std::size_t i = 0; i < picture.size(); i += 3) {
    const double brightness = (picture[i] + picture[i + 1] + picture[i + 2]) / 3.0;
    sum += brightness;
    squares += brightness * brightness;
  }
  const double mean = sum / pixels;
  return std::sqrt(std::max(0.0, squares / pixels - mean * mean));
}

// Under water, looking down at the bed and up at the lake's top: the bed's
// own colour shows through the water, and the top is drawn from below over
// the sky.
TEST_F(ChunkDrawing, FromInALakeTheBedAndTheWatersTopShow) {
  const View down{{8, 48, 8}, {8, 38, 18}};
  const std::vector<Ogre::uint8> bricks = picture(*s_shell, lake(Bricks), down);
  const std::vector<Ogre::uint8> snow = picture(*s_shell, lake(Snow), down);
  EXPECT_GT(meanDifference(bricks, snow), 20) << "the bed does not show through the water";
  EXPECT_GT(brightnessSpread(bricks), 8) << "one flat colour";
  EXPECT_GT(coveredShare(bricks), 0.95);

  const std::vector<Ogre::uint8> up = picture(*s_shell, lake(Bricks), {{8, 48, 8}, {8, 58, 18}});
  EXPECT_GT(coveredShare(up), 0.95) << "the water's top is not drawn from below";
}

// Through a pane of glass, the wall behind it shows in its own colour.
TEST_F(ChunkDrawing, ThroughGlassTheWallBehindShows) {
  const View across{{8, 48, 8}, {8, 48, 30}};
  const std::vector<Ogre::uint8> bricks = picture(*s_shell, window(Bricks), across);
  const std::vector<Ogre::uint8> snow = picture(*s_shell, window(Snow), across);
  EXPECT_GT(meanDifference(bricks, snow), 20) << "the wall does not show through the glass";
  EXPECT_GT(brightnessSpread(bricks), 8) << "one flat colour";
}

} // namespace
