/*
 * Builds a chunk's opaque and see-through surfaces. The coarse level reads its own samples. The
 * full level copies the block types of the chunk's extraction region, plus the extractor's
 * padding, into this thread's density grid and runs both extractors on that grid.
 */
#include "world/ChunkSurfaces.h"

#include <cstddef>
#include <vector>

#include "vox/MarchingCubes.h"
#include "world/BlockSurfaces.h"
#include "world/ChunkRegions.h"
#include "world/CoarseSurface.h"

namespace {

// The chunk's cells with the extractor's padding, their types in the grid's
// materials.
void readTypes(WorldVolume& volume, ChunkPosition position, Vox::DensityGrid& grid) {
  const Vox::Region cells = chunkExtractionRegion(position);
  const Vox::Vector3DInt32 padding(Vox::SurfaceExtractorPadding, Vox::SurfaceExtractorPadding,
                                   Vox::SurfaceExtractorPadding);
  const Vox::Region padded(cells.getLowerCorner() - padding, cells.getUpperCorner() + padding);
  static thread_local std::vector<TSVoxel> voxels;
  grid.resize(padded.getWidthInVoxels(), padded.getHeightInVoxels(), padded.getDepthInVoxels());
  voxels.resize(std::size_t(grid.width()) * grid.height() * grid.depth());
  // Voxel i becomes grid material i, so the order readRegion writes in must match the grid's cell
  // order.
  volume.readRegion(padded, voxels.data());
  std::uint8_t* types = grid.materials();
  for (std::size_t i = 0; i < voxels.size(); ++i)
    types[i] = voxels[i].getMaterial();
}

} // namespace

void extractChunkSurfaces(WorldVolume& volume, ChunkPosition position, MeshLevel level,
                          ChunkSurfaces& surfaces) {
  if (level.detail == MeshDetail::Coarse) {
    extractCoarseSurface(volume, position, level.finerSides, surfaces.opaque,
                         surfaces.seeThrough);
    return;
  }
  Vox::DensityGrid& grid = Vox::threadDensityGrid();
  readTypes(volume, position, grid);
  extractOpaqueSurface(grid, surfaces.opaque);
  // Each extractor rewrites the densities from the unchanged materials, so the second does not see
  // the first's.
  extractSeeThroughSurface(grid, surfaces.seeThrough);
}
