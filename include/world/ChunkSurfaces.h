#ifndef WORLD_CHUNK_SURFACES_H
#define WORLD_CHUNK_SURFACES_H

// Both surfaces of a chunk (BlockSurfaces.h) at the level the mesh worker is
// asked for, positions relative to the chunk's lowest block.

#include "vox/SurfaceMesh.h"
#include "world/ChunkPosition.h"
#include "world/TerrainMesh.h"
#include "world/WorldVolume.h"

struct ChunkSurfaces {
  Vox::SurfaceMesh<Vox::PositionMaterialNormal> opaque;
  Vox::SurfaceMesh<Vox::PositionMaterialNormal> seeThrough;
};

// Replaces both surfaces with those of chunk `position` at `level`, read from
// `volume`, which must hold the chunk's copy region (ChunkRegions.h).
void extractChunkSurfaces(WorldVolume& volume, ChunkPosition position, MeshLevel level,
                          ChunkSurfaces& surfaces);

#endif
