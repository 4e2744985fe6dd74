// Other players' limbs swing with the distance their ticks move them.

#include <gtest/gtest.h>

#include <cmath>

#include "entities/Named.h"

namespace {

// Walking a fifth of a block a tick swings the legs; a teleport far away,
// or a spawn, is no step, whatever distance it covers.
TEST(Named, WalkingSwingsTheLimbsAndJumpsDoNot) {
  Entities::Named walker("Alice");
  walker.jumpTo({0, 2048, 0}, 0, 0);
  for (int tick = 0; tick < 5; ++tick) {
    walker.m_position.z += 6;
    walker.update();
  }
  EXPECT_GT(std::fabs(walker.swingDegrees()), 5);

  Entities::Named jumper("Bob");
  jumper.jumpTo({0, 2048, 0}, 0, 0);
  jumper.update();
  jumper.jumpTo({32 * 100, 2048, 0}, 0, 0);
  jumper.update();
  jumper.m_position.x += 32 * 100;
  jumper.update();
  EXPECT_EQ(jumper.swingDegrees(), 0);
}

} // namespace
