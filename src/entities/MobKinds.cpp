/*
 * Maps a mob type byte to its name, mesh and scale through a short fixed table; any type missing
 * from the table gets the Unknown kind.
 */
#include "entities/MobKinds.h"

#include <array>
#include <utility>

#include "entities/Movable.h"

namespace Entities {

namespace {

const std::array<std::pair<signed char, MobKind>, 2> Kinds = {{
    {50, {"Creeper", "robot.mesh", entityMeshScale}},
    {51, {"Skeleton", "ninja.mesh", entityMeshScale}},
}};

const MobKind Unknown = {"Unknown", "sphere.mesh", entityMeshScale};

} // namespace

const MobKind& mobKindOf(signed char mobType) {
  // A linear scan, in which the first matching type wins.
  for (const auto& [type, kind] : Kinds)
    if (type == mobType)
      return kind;
  return Unknown;
}

} // namespace Entities
