/*
 * Holds an entity's previous and current pose and blends them for drawing at any progress between
 * updates. advance shifts the current pose into the previous one, but a move longer than
 * JumpBlocks on any axis collapses previous onto current, so the entity appears at once instead of
 * sliding. drawnAt converts units to blocks and rotation steps to degrees, at 256 steps a turn.
 */
#include "entities/Track.h"

#include <cstdint>
#include <cstdlib>

namespace Entities {

namespace {

const double UnitsPerBlock = 32;
const float DegreesPerStep = 360.0f / 256.0f;

// Wide arithmetic: the server's positions may lie anywhere in the 32-bit
// range, and a move across its ends is a jump.
std::int64_t difference(std::int32_t from, std::int32_t to) { return std::int64_t{to} - from; }

bool jumps(const Vox::Vector3DInt32& from, const Vox::Vector3DInt32& to) {
  // The limit is in position units, JumpBlocks times 32.
  const std::int64_t limit = static_cast<std::int64_t>(Track::JumpBlocks * UnitsPerBlock);
  return std::llabs(difference(from.x, to.x)) > limit ||
         std::llabs(difference(from.y, to.y)) > limit ||
         std::llabs(difference(from.z, to.z)) > limit;
}

float between(std::int32_t from, std::int32_t to, float progress) {
  // Example: from 32 to 96 at progress 0.5 gives (32 + 32) / 32 = 2.0 blocks.
  return static_cast<float>((from + difference(from, to) * double{progress}) / UnitsPerBlock);
}

// The rotation bytes wrap: the step from 255 (-1) to 1 is 2, through 0.
float turnedDegrees(signed char from, signed char to, float progress) {
  // From 127 to -127 the raw difference is -254, but it wraps to +2, so the yaw turns the short
  // way.
  const auto steps = static_cast<signed char>(static_cast<unsigned char>(to - from));
  return (from + steps * progress) * DegreesPerStep;
}

float tiltedDegrees(signed char from, signed char to, float progress) {
  // Pitch does not wrap: from -64 to 64 it passes through 0.
  return (from + (to - from) * progress) * DegreesPerStep;
}

} // namespace

void Track::advance(const Pose& pose) {
  m_previous = m_current;
  m_current = pose;
  if (jumps(m_previous.position, m_current.position))
    m_previous = m_current;
}

DrawnPose Track::drawnAt(float progress) const {
  const Vox::Vector3DInt32& from = m_previous.position;
  const Vox::Vector3DInt32& to = m_current.position;
  DrawnPose drawn;
  drawn.position = Vox::Vector3DFloat(between(from.x, to.x, progress),
                                      between(from.y, to.y, progress),
                                      between(from.z, to.z, progress));
  drawn.yawDegrees = turnedDegrees(m_previous.yaw, m_current.yaw, progress);
  drawn.pitchDegrees = tiltedDegrees(m_previous.pitch, m_current.pitch, progress);
  return drawn;
}

} // namespace Entities
