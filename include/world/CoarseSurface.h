#ifndef WORLD_COARSE_SURFACE_H
#define WORLD_COARSE_SURFACE_H

// The surface of a far chunk at half the resolution: marching cubes over
// every second voxel in each direction, about a quarter of the triangles.

#include "vox/SurfaceMesh.h"
#include "world/ChunkPosition.h"
#include "world/WorldVolume.h"

// The vertical sides of a chunk, as bits of a mask.
enum ChunkSide : unsigned { LowXSide = 1, HighXSide = 2, LowZSide = 4, HighZSide = 8 };

// Replaces `surface` with the coarse opaque surface (BlockSurfaces.h) of
// chunk `position`, read from `volume`, which must hold the chunk's copy
// region. Positions are relative to the chunk's lowest block, as those of
// the full surface.
//
// Each coarse sample is a voxel whose coordinates are all even, so that the
// coarse surface stays within a block of the full one on every side of a
// body (opaque parts one block thin may vanish). Chunk sides are 16 blocks
// apart, so a side is a plane of samples: two coarse chunks meet without a
// gap. A finer neighbour meshes the side plane's voxels at full resolution,
// so the outlines differ there; on each side in `finerSides` the plane gets
// walls that fill the gap: where the fine outline is opaque and the coarse
// one is not, a wall facing into this chunk, and where the coarse is opaque
// and the fine is not, one facing out of it.
void extractCoarseSurface(WorldVolume& volume, ChunkPosition position, unsigned finerSides,
                          Vox::SurfaceMesh<Vox::PositionMaterialNormal>& surface);
// The same, and `seeThrough` replaced with the coarse see-through surface
// from the same samples (without walls: it is drawn over what lies behind).
void extractCoarseSurface(WorldVolume& volume, ChunkPosition position, unsigned finerSides,
                          Vox::SurfaceMesh<Vox::PositionMaterialNormal>& surface,
                          Vox::SurfaceMesh<Vox::PositionMaterialNormal>& seeThrough);

#endif
