#include "BlockSurfaces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "TSVoxel.h"
#include "vox/MarchingCubes.h"

namespace {

using Surface = Vox::SurfaceMesh<Vox::PositionMaterialNormal>;

// The grid's layers (y, outer layer included) from `low` to `high` that
// hold the blocks inside a surface; none when `low` is above `high`.
struct Layers {
  int low;
  int high;
};

template <typename Inside> Layers setDensities(Vox::DensityGrid& grid, Inside&& inside) {
  grid.threshold = TSVoxel::getThreshold();
  const int height = grid.height();
  const std::uint8_t* types = grid.materials();
  std::uint8_t* densities = grid.densities();
  Layers layers{height, -1};
  for (int x = 0; x < grid.width(); ++x)
    for (int z = 0; z < grid.depth(); ++z) {
      const std::size_t column = grid.index(x, 0, z);
      for (int y = 0; y < height; ++y) {
        const bool in = inside(types[column + std::size_t(y)]);
        densities[column + std::size_t(y)] = in ? 2 : 0;
        if (in) {
          layers.low = std::min(layers.low, y);
          layers.high = std::max(layers.high, y);
        }
      }
    }
  return layers;
}

// The layers of the grid that marching cubes must see for the surface
// around blocks in `inside`: those layers, the cells above and below them,
// and the layer beyond those that feeds the gradients.
Layers bandAround(const Vox::DensityGrid& grid, Layers inside) {
  return {std::max(0, inside.low - 2), std::min(grid.height() - 1, inside.high + 2)};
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

// Marching cubes over the part of the grid that holds the blocks inside,
// then `keep` filters the triangles (given the grid they were made from):
// a grid with nothing inside has no surface, and the see-through blocks of a
// chunk lie mostly in a few layers (a lake, the trees' leaves) that marching
// cubes need not sweep the whole height for. A band of most of the height is
// not worth its copy.
template <typename Keep>
void extract(const Vox::DensityGrid& grid, Layers inside, Surface& surface, Keep&& keep) {
  surface.clear();
  surface.m_vecLodRecords.assign(1, Vox::LodRecord{0, 0});
  if (inside.low > inside.high)
    return;
  const Layers band = bandAround(grid, inside);
  const bool narrow = 4 * (band.high - band.low + 1) < 3 * grid.height();
  static thread_local Vox::DensityGrid bandGrid;
  if (narrow)
    copyBand(grid, band, bandGrid);
  const Vox::DensityGrid& swept = narrow ? bandGrid : grid;
  static thread_local Surface sweptSurface;
  sweptSurface.clear();
  Vox::extractMarchingCubes(swept, sweptSurface);
  const auto& vertices = sweptSurface.getVertices();
  sweptSurface.keepTriangles([&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return keep(swept, vertices[a], vertices[b], vertices[c]);
  });
  const Vox::Vector3DFloat shift(0, narrow ? float(band.low) : 0.0f, 0);
  surface.reserve(vertices.size(), sweptSurface.getNoOfIndices());
  for (const auto& vertex : vertices)
    surface.addVertex({vertex.getPosition() + shift, vertex.getNormal(), vertex.getMaterial()});
  const auto& indices = sweptSurface.getIndices();
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    surface.addTriangle(indices[i], indices[i + 1], indices[i + 2]);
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

using Vertex = Vox::PositionMaterialNormal;

} // namespace

void extractOpaqueSurface(Vox::DensityGrid& grid, Surface& surface) {
  const Layers inside = setDensities(grid, [](std::uint8_t type) { return isOpaque(type); });
  extract(grid, inside, surface,
          [](const Vox::DensityGrid&, const Vertex&, const Vertex&, const Vertex&) { return true; });
}

// A triangle is kept when one of its corners meets something open: one whose
// corners all meet opaque blocks lies on the opaque surface.
void extractSeeThroughSurface(Vox::DensityGrid& grid, Surface& surface) {
  const Layers inside = setDensities(grid, [](std::uint8_t type) { return isSeeThrough(type); });
  extract(grid, inside, surface,
          [](const Vox::DensityGrid& band, const Vertex& a, const Vertex& b, const Vertex& c) {
            const auto meetsOpen = [&](const Vertex& vertex) {
              return !isOpaque(openEndType(band, vertex.getPosition()));
            };
            return meetsOpen(a) || meetsOpen(b) || meetsOpen(c);
          });
}
