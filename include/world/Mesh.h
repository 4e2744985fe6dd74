#ifndef WORLD_MESH_H
#define WORLD_MESH_H

#include <initializer_list>
#include <memory>

#include "world/SectionLinks.h"
#include "world/TerrainMesh.h"

// The mesh worker's output for one chunk: the drawable arrays of each
// section, of the opaque surface and of the see-through one drawn over it
// (BlockSurfaces.h), ready to be copied into the chunk's buffers, and which
// faces of each section its open blocks join.
struct ChunkMesh {
  SectionMeshes sections;
  SectionMeshes seeThrough;
  ColumnLinks links = openColumn();

  bool empty() const {
    for (const SectionMeshes* meshes : {&sections, &seeThrough})
      for (const TerrainMesh& section : *meshes)
        if (!section.empty())
          return false;
    return true;
  }
};

using Mesh = std::unique_ptr<ChunkMesh>;

#endif
