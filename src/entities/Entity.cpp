/*
 * Gives Entity the fixed name "testname".
 */
#include "entities/Entity.h"

namespace Entities {

std::string Entity::getName() { return "testname"; }

} // namespace Entities
