#include "world/BlockSurfaces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "vox/MarchingCubes.h"
#include "world/TSVoxel.h"

namespace {

using Surface = Vox::SurfaceMesh<Vox::PositionMaterialNormal>;
using Vertex = Vox::PositionMaterialNormal;

// Whether a triangle of a surface made from `grid` is kept; no filter keeps
// them all.
using Keep = bool (*)(const Vox::DensityGrid& grid, const Vertex& a, const Vertex& b,
                      const Vertex& c);

// Layers of the grid (y, outer layer included) from `low` to `high`.
struct Layers {
  int low;
  int high;
};

// Sets the grid's densities from its types: 2 where `inside` holds, else 0.
// Returns which layers hold blocks inside.
template <typename Inside>
std::vector<bool> setDensities(Vox::DensityGrid& grid, Inside&& inside) {
  grid.threshold = TSVoxel::getThreshold();
  const int height = grid.height();
  const std::uint8_t* types = grid.materials();
  std::uint8_t* densities = grid.densities();
  std::vector<bool> held(std::size_t(height), false);
  for (int x = 0; x < grid.width(); ++x)
    for (int z = 0; z < grid.depth(); ++z) {
      const std::size_t column = grid.index(x, 0, z);
      for (int y = 0; y < height; ++y) {
        const bool in = inside(types[column + std::size_t(y)]);
        densities[column + std::size_t(y)] = in ? 2 : 0;
        if (in)
          held[std::size_t(y)] = true;
      }
    }
  return held;
}

// The bands of layers that marching cubes must see for the surface around
// the held layers: those layers, the cells above and below them, and the
// layer beyond those that feeds the gradients. Bands that would touch are
// one.
std::vector<Layers> bandsAround(const std::vector<bool>& held) {
  const int height = int(held.size());
  std::vector<Layers> bands;
  for (int y = 0; y < height; ++y) {
    if (!held[std::size_t(y)])
      continue;
    const Layers band{std::max(0, y - 2), std::min(height - 1, y + 2)};
    if (!bands.empty() && band.low <= bands.back().high + 1)
      bands.back().high = band.high;
    else
      bands.push_back(band);
  }
  return bands;
}

void copyBand(const Vox::DensityGrid& grid, Layers band, Vox::DensityGrid& copy) {
  copy.resize(grid.width(), band.high - band.low + 1, grid.depth());
  copy.threshold = grid.threshold;
  const std::size_t rows = std::size_t(copy.height());
  for (int x = 0; x < grid.width(); ++x)
    for (int z = 0; z < grid.depth(); ++z) {
      const std::size_t from = grid.index(x, band.low, z), to = copy.index(x, 0, z);
      std::copy_n(grid.densities() + from, rows, copy.densities() + to);
      std::copy_n(grid.materials() + from, rows, copy.materials() + to);
    }
}

void extractAll(const Vox::DensityGrid& grid, Surface& surface, Keep keep) {
  Vox::extractMarchingCubes(grid, surface);
  if (!keep)
    return;
  const auto& vertices = surface.getVertices();
  surface.keepTriangles([&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return keep(grid, vertices[a], vertices[b], vertices[c]);
  });
}

// Adds the surface of a band of the grid's layers, placed where the band
// lies.
void extractBand(const Vox::DensityGrid& grid, Layers band, Surface& surface, Keep keep) {
  static thread_local Vox::DensityGrid bandGrid;
  static thread_local Surface bandSurface;
  copyBand(grid, band, bandGrid);
  bandSurface.clear();
  extractAll(bandGrid, bandSurface, keep);
  const Vox::Vector3DFloat shift(0, float(band.low), 0);
  const std::uint32_t first = std::uint32_t(surface.getNoOfVertices());
  for (const Vertex& vertex : bandSurface.getVertices())
    surface.addVertex({vertex.getPosition() + shift, vertex.getNormal(), vertex.getMaterial()});
  const auto& indices = bandSurface.getIndices();
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    surface.addTriangle(first + indices[i], first + indices[i + 1], first + indices[i + 2]);
}

// Marching cubes over the parts of the grid that hold the blocks inside: a
// grid with nothing inside has no surface, and the see-through blocks of a
// chunk lie mostly in a few layers (a lake, lava deep down, the trees'
// leaves) that marching cubes need not sweep the whole height for. Bands of
// most of the height are not worth their copies.
void extract(const Vox::DensityGrid& grid, const std::vector<bool>& held, Surface& surface,
             Keep keep) {
  surface.clear();
  const std::vector<Layers> bands = bandsAround(held);
  int layers = 0;
  for (const Layers& band : bands)
    layers += band.high - band.low + 1;
  if (4 * layers >= 3 * grid.height())
    extractAll(grid, surface, keep);
  else
    for (const Layers& band : bands)
      extractBand(grid, band, surface, keep);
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

// A see-through triangle is kept when one of its corners meets something
// open: one whose corners all meet opaque blocks lies on the opaque surface.
bool meetsOpen(const Vox::DensityGrid& grid, const Vertex& a, const Vertex& b, const Vertex& c) {
  for (const Vertex* vertex : {&a, &b, &c})
    if (!isOpaque(openEndType(grid, vertex->getPosition())))
      return true;
  return false;
}

} // namespace

void extractOpaqueSurface(Vox::DensityGrid& grid, Surface& surface) {
  extract(grid, setDensities(grid, [](std::uint8_t type) { return isOpaque(type); }), surface,
          nullptr);
}

void extractSeeThroughSurface(Vox::DensityGrid& grid, Surface& surface) {
  extract(grid, setDensities(grid, [](std::uint8_t type) { return isSeeThrough(type); }),
          surface, meetsOpen);
}
