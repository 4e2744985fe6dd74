#ifndef ENTITIES_MOVABLE_H
#define ENTITIES_MOVABLE_H

#include <string>

#include "entities/Track.h"
#include "vox/Vector.h"

namespace Entities {

// Every entity mesh is shown at this uniform scale.
constexpr double entityMeshScale = 0.01;

// An entity with the server's position and motion, as the packets and the
// ticks leave them; the pose each tick leaves is on its track, from which
// frames draw it. The entity packets write the members directly.
class Movable {
public:
  virtual ~Movable() = default;

  // Once per tick: moves, then puts the pose on the track.
  virtual void update();
  // Sets the position and the look, and places the entity there on its
  // track at once: frames draw no motion from where it was, as for a spawn.
  void jumpTo(const Vox::Vector3DInt32& position, signed char yaw, signed char pitch);
  const Track& track() const { return m_track; }

  // What shows the entity: a mesh of the run directory's media, at a
  // uniform scale.
  virtual std::string getMeshName() const = 0;
  virtual double getMeshScale() const { return entityMeshScale; }

  // Absolute, in 1/32 of a block.
  Vox::Vector3DInt32 m_position;
  // In 1/1000 of a position unit per update.
  Vox::Vector3DInt32 m_velocity;
  // Motion not yet turned into whole position units, within -999..999.
  Vox::Vector3DInt32 m_remainder;
  // The server's rotation bytes, stored as received: 256 steps to the turn,
  // yaw 0 facing +z and 64 facing -x, pitch positive looking down.
  signed char m_yaw = 0;
  signed char m_pitch = 0;

protected:
  // One tick's motion: the remainder takes the velocity and whole position
  // units move over to the position.
  virtual void move();

private:
  Pose pose() const { return Pose{m_position, m_yaw, m_pitch}; }

  Track m_track;
};

} // namespace Entities

#endif
