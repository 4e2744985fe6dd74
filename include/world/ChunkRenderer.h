#ifndef WORLD_CHUNK_RENDERER_H
#define WORLD_CHUNK_RENDERER_H

// Puts a chunk's terrain on screen: one section of the chunk's manual object
// per section of the column for the opaque surface, and once the chunk has
// see-through blocks as many more after them for the see-through surface,
// drawn with its own material over the opaque one. The arrays are copied into
// new hardware buffers of the object, which keeps no copy of its own, and
// the object's bounds become the meshes', so that the camera culls it where
// it really is.

#include <array>
#include <bitset>

#include <OgreAxisAlignedBox.h>

#include "world/ChunkGeometry.h"
#include "world/TerrainMesh.h"

namespace Ogre {
class ManualObject;
}

using SectionMask = std::bitset<SectionsPerColumn>;
// The box around each section's mesh; empty (null) for an empty mesh.
using SectionBounds = std::array<Ogre::AxisAlignedBox, SectionsPerColumn>;

// Replaces the geometry of the object's sections (made when missing) with
// the opaque and the see-through meshes of each column section; a section
// whose mesh is empty draws nothing. At least one mesh must not be empty.
// Every section is shown. Returns the bounds of each column section, both
// surfaces together.
SectionBounds drawTerrainSections(Ogre::ManualObject* object, const SectionMeshes& meshes,
                                  const SectionMeshes& seeThrough = SectionMeshes());

// Draws only the column sections in the mask, both surfaces, without
// touching their buffers.
void showTerrainSections(Ogre::ManualObject* object, SectionMask shown);

#endif
