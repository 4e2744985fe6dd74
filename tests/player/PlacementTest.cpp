#include <gtest/gtest.h>

#include <optional>

#include "TestBlocks.h"
#include "player/Placement.h"

namespace {

using Placement::distanceToStanding;
using Placement::freeHeightAbove;
using Placement::nearerToStanding;

// Stone from the world's floor up to y = 63 over x and z from 0 to 15,
// with a cave two blocks high at y 40 and 41 and a gap one block high at
// y 50 under x = 8, z = 8; a pillar up to y = 66 at x = 4, z = 8; the
// column at chunk 1, 0 has not arrived.
class Ground : public testing::Test {
protected:
  void SetUp() override {
    for (int x = 0; x < 16; ++x)
      for (int z = 0; z < 16; ++z)
        for (int y = 0; y < 64; ++y)
          m_blocks.set(x, y, z, 1);
    for (int y : {40, 41, 50})
      m_blocks.set(8, y, 8, 0);
    for (int y = 64; y < 67; ++y)
      m_blocks.set(4, y, 8, 1);
    for (int x = 16; x < 32; ++x)
      for (int z = 0; z < 16; ++z)
        m_blocks.missingColumn(x, z);
  }
  TestBlocks m_blocks;
};

TEST_F(Ground, ABodyInsideTheGroundRisesToTheFirstSpaceWhereItFits) {
  const struct {
    const char* what;
    Vox::Vector3DDouble feet;
    std::optional<double> free;
  } cases[] = {
      {"standing on the ground", {2.5, 64, 2.5}, 64},
      {"in the air", {2.5, 70.25, 2.5}, 70.25},
      {"15 blocks deep", {2.5, 49, 2.5}, 64},
      {"half a block deep", {2.5, 63.5, 2.5}, 64},
      {"in the world's floor", {2.5, 0, 2.5}, 64},
      {"below the world", {2.5, -30, 2.5}, 64},
      {"under the cave, which the body fits", {8.5, 38.5, 8.5}, 40},
      {"in the cave", {8.5, 40, 8.5}, 40},
      {"under the gap, which the body does not fit", {8.5, 49.5, 8.5}, 64},
      {"beside the pillar, on its edge", {3.8, 64, 8.5}, 67},
      {"beside the pillar, clear of it", {3.6, 64, 8.5}, 64},
      {"straddling a column not yet arrived", {15.9, 60, 2.5}, 64},
      {"in a column not yet arrived", {20.5, 10, 2.5}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(freeHeightAbove(c.feet, m_blocks), c.free) << c.what;
}

TEST_F(Ground, TheDistanceToStandingIsTheRiseOrTheFall) {
  const struct {
    const char* what;
    Vox::Vector3DDouble feet;
    std::optional<double> distance;
  } cases[] = {
      {"standing", {2.5, 64, 2.5}, 0},
      {"above the ground", {2.5, 70.5, 2.5}, 6.5},
      {"inside it", {2.5, 60, 2.5}, 4},
      {"above the pillar's top", {4.5, 68, 8.5}, 1},
      {"in a column not yet arrived", {20.5, 70, 2.5}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(distanceToStanding(c.feet, m_blocks), c.distance) << c.what;
  const std::optional<double> overNothing = distanceToStanding({-10.5, 70, 2.5}, m_blocks);
  ASSERT_TRUE(overNothing);
  EXPECT_GT(*overNothing, 70) << "over no ground at all, the fall leaves the world";
}

// A server's y and stance that disagree: the field that puts the feet
// nearer to standing free on the ground is the feet's height.
TEST_F(Ground, OfTwoHeightsTheOneNearerToStandingIsTaken) {
  const struct {
    const char* what;
    double x, first, second;
    double taken;
  } cases[] = {
      {"y in the world's floor, the stance just above the ground", 2.5, 0, 65.62, 65.62},
      {"y and stance swapped", 2.5, 65.62, 64, 64},
      {"the stance high in the air", 2.5, 64, 96.25, 64},
      {"in a column not yet arrived: the higher", 20.5, 0, 96.25, 96.25},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nearerToStanding(c.x, c.first, c.second, 2.5, m_blocks), c.taken) << c.what;
    EXPECT_EQ(nearerToStanding(c.x, c.second, c.first, 2.5, m_blocks), c.taken) << c.what;
  }
}

} // namespace
