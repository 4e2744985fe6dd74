#include "entities/Named.h"

#include <cmath>
#include <cstdint>

namespace Entities {

namespace {

// Blocks between two positions on the ground plane; positions wrap, so the
// difference is taken as the shorter way round.
double horizontalBlocks(const Vox::Vector3DInt32& from, const Vox::Vector3DInt32& to) {
  const auto difference = [](std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a));
  };
  return std::hypot(difference(from.x, to.x) / 32.0, difference(from.z, to.z) / 32.0);
}

} // namespace

// A jump leaves the track without a move: it is no step.
void Named::update() {
  Movable::update();
  m_stride.walk(horizontalBlocks(track().previous().position, track().current().position));
}

} // namespace Entities
