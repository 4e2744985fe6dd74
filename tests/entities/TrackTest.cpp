// Where frames draw an entity between the ticks that move it: its track.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "entities/Mob.h"
#include "entities/Track.h"

namespace {

using Entities::DrawnPose;
using Entities::Mob;
using Entities::Pose;
using Entities::Track;

// Three frames to the tick: 60 frames a second at 20 ticks.
const std::vector<float> FrameProgress = {0.0f, 1.0f / 3, 2.0f / 3};

std::string text(const Vox::Vector3DFloat& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// An angle in [0, 360).
float normalised(float degrees) {
  const float turned = std::fmod(degrees, 360.0f);
  return turned < 0 ? turned + 360.0f : turned;
}

// The distance between two angles the short way round.
float angleBetween(float a, float b) {
  const float difference = normalised(a - b);
  return std::min(difference, 360.0f - difference);
}

// A mob walking one block (32 units) along x each tick, as the server's
// relative moves take it, is drawn a third of a block further every frame,
// across the ticks too: never still for a frame, never a block at once.
TEST(Track, OneBlockATickIsDrawnAThirdOfABlockFurtherEveryFrame) {
  Mob mob(50);
  mob.jumpTo({0, 64 * 32, 0}, 0, 0);
  std::vector<float> drawn;
  for (int tick = 1; tick <= 4; ++tick) {
    mob.m_position.x += 32;
    mob.update();
    for (float progress : FrameProgress) {
      const DrawnPose pose = mob.track().drawnAt(progress);
      EXPECT_NEAR(pose.position.x, tick - 1 + progress, 1e-5f)
          << "tick " << tick << " progress " << progress;
      EXPECT_FLOAT_EQ(pose.position.y, 64);
      EXPECT_FLOAT_EQ(pose.position.z, 0);
      drawn.push_back(pose.position.x);
    }
  }
  for (std::size_t frame = 1; frame < drawn.size(); ++frame)
    EXPECT_NEAR(drawn[frame] - drawn[frame - 1], 1.0f / 3, 1e-5f) << "frame " << frame;
  EXPECT_NEAR(mob.track().drawnAt(1).position.x, 4, 1e-5f) << "at the last tick's place";
}

// The rotation bytes wrap at a full turn: a turn from just short of 360
// degrees to just past 0 passes 0, not 180, and the other way as well;
// the pitch, which does not wrap, goes straight.
TEST(Track, LooksTurnTheShortWayRound) {
  const float Step = 360.0f / 256;
  const struct {
    const char* name;
    signed char fromYaw, toYaw;
    // The drawn yaw at progress 0, 1/4, 1/2, 3/4 and 1, in degrees.
    std::vector<float> yaws;
  } cases[] = {
      {"359 to 1", -1, 1, {-Step, -Step / 2, 0, Step / 2, Step}},
      {"1 to 359", 1, -1, {Step, Step / 2, 0, -Step / 2, -Step}},
      {"through the back", 127, -128, {127 * Step, 127.25f * Step, 127.5f * Step,
                                       127.75f * Step, 128 * Step}},
      {"a quarter turn", 0, 64, {0, 22.5f, 45, 67.5f, 90}},
      {"three eighths back", 32, -64, {45, 11.25f, -22.5f, -56.25f, -90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Track track;
    track.placeAt(Pose{{}, c.fromYaw, -32});
    track.advance(Pose{{}, c.toYaw, 32});
    for (std::size_t quarter = 0; quarter < c.yaws.size(); ++quarter) {
      const float progress = quarter / 4.0f;
      const DrawnPose pose = track.drawnAt(progress);
      EXPECT_LT(angleBetween(pose.yawDegrees, c.yaws[quarter]), 1e-3f)
          << "progress " << progress << " draws " << pose.yawDegrees;
      EXPECT_NEAR(pose.pitchDegrees, (-32 + 64 * progress) * Step, 1e-3f);
    }
  }
}

// What frames draw without motion: a spawn at its place from the first
// frame on, a move longer than a relative move carries at its end at once;
// a shorter teleport, as servers send to correct drift, as motion.
TEST(Track, JumpsAreDrawnAtTheirEndAndShortMovesAsMotion) {
  const std::int32_t far = static_cast<std::int32_t>(Track::JumpBlocks * 32) + 1;
  const struct {
    const char* name;
    Vox::Vector3DInt32 to;
    bool jumps;
  } cases[] = {
      {"a block", {32, 0, 0}, false},
      {"a relative move's longest, on every axis", {127, -128, 127}, false},
      {"just beyond it, along x", {far, 0, 0}, true},
      {"along y", {0, -far, 0}, true},
      {"along z", {0, 0, far}, true},
      {"across the 32-bit range", {INT32_MIN, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mob mob(51);
    mob.jumpTo({1000, 2048, -1000}, 0, 0);
    const Vox::Vector3DFloat spawn(1000 / 32.0f, 64, -1000 / 32.0f);
    EXPECT_TRUE(mob.track().drawnAt(0.5f).position == spawn) << "the spawn, not the origin";
    mob.m_position = Vox::Vector3DInt32(1000 + c.to.x, 2048 + c.to.y, -1000 + c.to.z);
    mob.update();
    const Vox::Vector3DFloat end = mob.track().drawnAt(1).position;
    const Vox::Vector3DFloat start = mob.track().drawnAt(0).position;
    EXPECT_EQ(start == end, c.jumps) << text(start) << " to " << text(end);
    mob.update();
    EXPECT_TRUE(mob.track().drawnAt(0).position == end) << "standing still after";
  }
}

} // namespace
