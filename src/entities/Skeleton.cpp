/*
 * Gives the Skeleton mob its name, its mesh and the shared mesh scale.
 */
#include "entities/Mobs/Skeleton.h"

namespace Entities::Mobs {

std::string Skeleton::getName() { return "Skeleton"; }

std::string Skeleton::getMeshName() const { return "ninja.mesh"; }

double Skeleton::getMeshScale() const { return entityMeshScale; }

} // namespace Entities::Mobs
