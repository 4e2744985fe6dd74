#include "player/Placement.h"

#include <cmath>

#include "blocks/BlockTable.h"
#include "player/Movement.h"

namespace Placement {

namespace {

// Faces that touch do not overlap.
constexpr double Touch = 1e-9;
// Where the search for a free space or for the ground ends: the world's
// blocks lie between these heights.
constexpr int Bottom = 0;
constexpr int Top = 128;

// The blocks of the columns that have arrived; the others hold nothing.
class KnownBlocks : public BlockSource {
public:
  explicit KnownBlocks(const BlockSource& blocks) : m_blocks(blocks) {}
  std::optional<std::uint8_t> blockAt(std::int32_t x, std::int32_t y,
                                      std::int32_t z) const override {
    return m_blocks.blockAt(x, y, z).value_or(0);
  }

private:
  const BlockSource& m_blocks;
};

std::int32_t blockOf(double coordinate) { return std::int32_t(std::floor(coordinate)); }

bool columnArrived(const Vox::Vector3DDouble& feet, const BlockSource& blocks) {
  return blocks.blockAt(blockOf(feet.x), 0, blockOf(feet.z)).has_value();
}

// Whether a solid block of the layer lies under the body's footprint.
bool solidLayer(const Vox::Vector3DDouble& feet, std::int32_t layer, const BlockSource& blocks) {
  const double half = PlayerBody::Width / 2;
  for (std::int32_t x = blockOf(feet.x - half + Touch); x <= blockOf(feet.x + half - Touch); ++x)
    for (std::int32_t z = blockOf(feet.z - half + Touch); z <= blockOf(feet.z + half - Touch);
         ++z)
      if (isSolid(blocks.blockAt(x, layer, z).value_or(0)))
        return true;
  return false;
}

} // namespace

std::optional<double> freeHeightAbove(const Vox::Vector3DDouble& feet, const BlockSource& blocks) {
  if (!columnArrived(feet, blocks))
    return std::nullopt;
  const KnownBlocks known(blocks);
  if (feet.y >= Bottom && !PlayerBody::collides(feet, known))
    return feet.y;
  for (double layer = std::fmax(std::floor(feet.y) + 1, Bottom); layer < Top; ++layer)
    if (!PlayerBody::collides({feet.x, layer, feet.z}, known))
      return layer;
  return std::fmax(feet.y, Top);
}

// The fall ends on the highest solid layer below the feet; with none down
// to the world's floor, the body would fall out of the world: as far as
// the height it would fall from, and more.
std::optional<double> distanceToStanding(const Vox::Vector3DDouble& feet,
                                         const BlockSource& blocks) {
  const std::optional<double> free = freeHeightAbove(feet, blocks);
  if (!free)
    return std::nullopt;
  if (*free > feet.y)
    return *free - feet.y;
  for (std::int32_t layer = blockOf(feet.y - Touch); layer >= Bottom; --layer)
    if (solidLayer(feet, layer, blocks))
      return feet.y - (layer + 1);
  return std::fabs(feet.y - Bottom) + Top;
}

double nearerToStanding(double x, double first, double second, double z,
                        const BlockSource& blocks) {
  const std::optional<double> fromFirst = distanceToStanding({x, first, z}, blocks);
  const std::optional<double> fromSecond = distanceToStanding({x, second, z}, blocks);
  if (!fromFirst || !fromSecond || *fromFirst == *fromSecond)
    return std::fmax(first, second);
  return *fromFirst < *fromSecond ? first : second;
}

} // namespace Placement
