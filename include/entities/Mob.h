#ifndef ENTITIES_MOB_H
#define ENTITIES_MOB_H

#include <string>

#include "entities/MobKinds.h"
#include "entities/Movable.h"

namespace Entities {

// A mob spawned by the server, shown as its kind says.
class Mob : public Movable {
public:
  explicit Mob(signed char mobType) : m_mobType(mobType) {}

  const MobKind& kind() const { return mobKindOf(m_mobType); }
  std::string getMeshName() const override { return kind().mesh; }
  double getMeshScale() const override { return kind().scale; }

  // The spawn packet's mob type byte, also of types without a kind of
  // their own.
  signed char m_mobType;
};

} // namespace Entities

#endif
