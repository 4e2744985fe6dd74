#include "entities/Item.h"

#include <cstdint>

namespace Entities {

namespace {

// One step of the way left, in wide arithmetic: the server's positions may
// lie anywhere in the 32-bit range.
std::int32_t stepTowards(std::int32_t position, std::int32_t target, int stepsLeft) {
  const std::int64_t left = std::int64_t{target} - position;
  return static_cast<std::int32_t>(position + left / stepsLeft);
}

} // namespace

void Item::flyTo(const Vox::Vector3DInt32& target) {
  m_flight = Flight{target, FlightUpdates};
  m_velocity = Vox::Vector3DInt32();
  m_remainder = Vox::Vector3DInt32();
}

void Item::move() {
  if (m_flight)
    flyOn();
  else
    Movable::move();
}

void Item::flyOn() {
  if (m_flight->updatesLeft == 0)
    return;
  const Vox::Vector3DInt32& target = m_flight->target;
  const int left = m_flight->updatesLeft--;
  m_position = Vox::Vector3DInt32(stepTowards(m_position.x, target.x, left),
                                  stepTowards(m_position.y, target.y, left),
                                  stepTowards(m_position.z, target.z, left));
}

} // namespace Entities
