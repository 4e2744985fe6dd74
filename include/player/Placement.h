#ifndef PLAYER_PLACEMENT_H
#define PLAYER_PLACEMENT_H

// Where a place the server gives puts the player's body. A server may put
// the feet inside the ground (or send a position whose height and stance
// disagree): the body never stays inside blocks, from where it would fall
// out of the world, but rises to the first space above where it fits.

#include <optional>

#include "player/BlockSource.h"
#include "vox/Vector.h"

namespace Placement {

// The lowest feet height, at `feet.y` or above, where the body overlaps no
// solid block: `feet.y` itself when it fits there, else the top of a block
// layer. Below the world's floor counts as inside the ground. Columns that
// have not arrived hold no blocks here; none while the feet's own column
// has not arrived.
std::optional<double> freeHeightAbove(const Vox::Vector3DDouble& feet, const BlockSource& blocks);

// How far the body placed at `feet` is from standing free on the ground:
// the rise out of the blocks it is in, or the fall to the ground below it.
// None while the feet's column has not arrived.
std::optional<double> distanceToStanding(const Vox::Vector3DDouble& feet,
                                         const BlockSource& blocks);

// Of two heights the server may have meant for the feet, the one nearer to
// standing free on the ground; the higher where that cannot be told (the
// column has not arrived): from above, the player falls to the ground.
double nearerToStanding(double x, double first, double second, double z,
                        const BlockSource& blocks);

} // namespace Placement

#endif
