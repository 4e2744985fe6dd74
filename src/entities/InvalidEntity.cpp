/*
 * Exception for a lookup of an entity id that is not tracked.
 */
#include "entities/InvalidEntity.h"

namespace Entities {

InvalidEntity::InvalidEntity()
    : std::runtime_error("Tried to access an entity which doesn't exist (yet|anymore)") {}

} // namespace Entities
