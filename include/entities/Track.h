#ifndef ENTITIES_TRACK_H
#define ENTITIES_TRACK_H

// An entity's place and look as the ticks leave them: after the last tick
// and after the one before. Frames, which come more often than ticks, draw
// the entity between the two, as they draw the camera, so that others move
// smoothly at any frame rate. A jump is drawn at its end at once.

#include "vox/Vector.h"

namespace Entities {

// Where an entity is and where it looks, in the server's units: 1/32 of a
// block, and rotation bytes of 256 steps to the turn.
struct Pose {
  Vox::Vector3DInt32 position;
  signed char yaw = 0;
  signed char pitch = 0;
};

// A pose as a frame draws it, in blocks and degrees.
struct DrawnPose {
  Vox::Vector3DFloat position;
  float yawDegrees = 0;
  float pitchDegrees = 0;
};

class Track {
public:
  // A tick's move longer than this along an axis, in blocks, is a jump:
  // longer than one relative move carries (127/32 of a block), so that
  // every such move is drawn as motion.
  static constexpr double JumpBlocks = 4;

  // The entity is there at once: no motion is drawn from the old pose.
  void placeAt(const Pose& pose) { m_previous = m_current = pose; }
  // One tick's pose; a jump places the entity.
  void advance(const Pose& pose);

  const Pose& previous() const { return m_previous; }
  const Pose& current() const { return m_current; }
  // The pose a frame draws, `progress` (0 to 1) of the way from the tick
  // before the last to the last. The yaw turns the short way round.
  DrawnPose drawnAt(float progress) const;

private:
  Pose m_previous;
  Pose m_current;
};

} // namespace Entities

#endif
