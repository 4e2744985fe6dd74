#ifndef ENTITIES_MOB_KINDS_H
#define ENTITIES_MOB_KINDS_H

// What the client knows of each kind of mob, by the spawn packet's mob type:
// its name and the mesh that shows it. Types without a row of their own
// share the last row's, a ball named "Unknown".

#include <string>

namespace Entities {

struct MobKind {
  std::string name;
  // A mesh of the run directory's media.
  std::string mesh;
  // The uniform scale the mesh is shown at.
  double scale;
};

const MobKind& mobKindOf(signed char mobType);

} // namespace Entities

#endif
