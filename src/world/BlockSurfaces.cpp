#include "BlockSurfaces.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "TSVoxel.h"
#include "vox/MarchingCubes.h"

namespace {

using Surface = Vox::SurfaceMesh<Vox::PositionMaterialNormal>;

// Returns whether any block is inside.
template <typename Inside> bool setDensities(Vox::DensityGrid& grid, Inside&& inside) {
  grid.threshold = TSVoxel::getThreshold();
  const std::size_t count = std::size_t(grid.width()) * grid.height() * grid.depth();
  const std::uint8_t* types = grid.materials();
  std::uint8_t* densities = grid.densities();
  std::uint8_t any = 0;
  for (std::size_t i = 0; i < count; ++i) {
    densities[i] = inside(types[i]) ? 2 : 0;
    any |= densities[i];
  }
  return any != 0;
}

// A grid with nothing inside has no surface, and marching cubes would visit
// every cell to find that out (many chunks hold no see-through block).
void extract(const Vox::DensityGrid& grid, bool anyInside, Surface& surface) {
  surface.clear();
  if (anyInside)
    Vox::extractMarchingCubes(grid, surface);
  surface.m_vecLodRecords.assign(1, Vox::LodRecord{0, int(surface.getNoOfIndices())});
}

// The block type at the open end of the grid edge that a vertex lies on:
// with two densities the vertex lies halfway along the edge, so one of its
// coordinates is a half and the others are whole.
std::uint8_t openEndType(const Vox::DensityGrid& grid, Vox::Vector3DFloat position) {
  const auto corner = [&](bool upper) {
    const auto whole = [&](float v) { return int(upper ? std::ceil(v) : std::floor(v)) + 1; };
    return grid.index(whole(position.x), whole(position.y), whole(position.z));
  };
  const std::size_t low = corner(false), high = corner(true);
  const std::size_t open = grid.densities()[low] < grid.threshold ? low : high;
  return grid.materials()[open];
}

} // namespace

void extractOpaqueSurface(Vox::DensityGrid& grid, Surface& surface) {
  extract(grid, setDensities(grid, [](std::uint8_t type) { return isOpaque(type); }), surface);
}

// A triangle is kept when one of its corners meets something open: one whose
// corners all meet opaque blocks lies on the opaque surface.
void extractSeeThroughSurface(Vox::DensityGrid& grid, Surface& surface) {
  extract(grid, setDensities(grid, [](std::uint8_t type) { return isSeeThrough(type); }), surface);
  const auto& vertices = surface.getVertices();
  const auto meetsOpen = [&](std::uint32_t vertex) {
    return !isOpaque(openEndType(grid, vertices[vertex].getPosition()));
  };
  surface.keepTriangles([&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return meetsOpen(a) || meetsOpen(b) || meetsOpen(c);
  });
  surface.m_vecLodRecords.assign(1, Vox::LodRecord{0, int(surface.getNoOfIndices())});
}
