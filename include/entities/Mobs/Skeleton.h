/*
 * A mob that gives its own mesh and scale in place of those Mob takes from mobKindOf.
 */
#ifndef ENTITIES_MOBS_SKELETON_H
#define ENTITIES_MOBS_SKELETON_H

#include <string>

#include "entities/Mob.h"

namespace Entities::Mobs {

class Skeleton : public Mob {
public:
  std::string getName() override;
  std::string getMeshName() const override;
  double getMeshScale() const override;
};

} // namespace Entities::Mobs

#endif
