#ifndef WORLD_BLOCK_SURFACES_H
#define WORLD_BLOCK_SURFACES_H

// The two marching-cubes surfaces of a box of blocks, from a density grid
// whose materials hold the block types (densities are set here):
//
// - the opaque surface wraps the opaque blocks (blocks/BlockTable.h); air and
//   see-through blocks are open to it, so the lake bed and the rock behind a
//   window are part of it;
// - the see-through surface wraps the see-through blocks, less the faces
//   that only meet opaque blocks, which the opaque surface draws already: a
//   lake's top, the sides of a waterfall, a window, a tree's leaves, where
//   they meet air.
//
// Both replace `surface`, with positions relative to the grid's first corner
// inside its outer layer, as Vox::extractMarchingCubes leaves them, and one
// level-of-detail record over all indices.

#include "vox/DensityGrid.h"
#include "vox/SurfaceMesh.h"

void extractOpaqueSurface(Vox::DensityGrid& grid,
                          Vox::SurfaceMesh<Vox::PositionMaterialNormal>& surface);
void extractSeeThroughSurface(Vox::DensityGrid& grid,
                              Vox::SurfaceMesh<Vox::PositionMaterialNormal>& surface);

#endif
