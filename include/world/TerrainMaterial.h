#ifndef WORLD_TERRAIN_MATERIAL_H
#define WORLD_TERRAIN_MATERIAL_H

// The terrain's texture array "TextureArrayTex" (one layer per terrain
// image) and the unlit GLSL materials that every chunk uses: "TextureArray"
// for its opaque surface, "SeeThroughTerrain" for its see-through one, which
// is blended over what lies behind it and drawn from both sides. Built once
// per run: a later world reuses what the engine already holds.

#include <OgreColourValue.h>

#include "world/TerrainFog.h"

void createTerrainMaterial();

// The name of the terrain picture of the texture layer (BlockLayers.h),
// among the resources, or of layer 0's for a layer there is not: a block
// held in a hand shows it too.
const char* terrainImageOfLayer(unsigned char layer);

// Sets the distance fog of both terrain materials; none until it is set.
void setTerrainFog(const Ogre::ColourValue& colour, FogRange range);

// The file of the picture that the layer shows; the first layer's for a
// layer beyond the last.
const char* terrainLayerImage(unsigned char layer);

constexpr const char* TerrainMaterialName = "TextureArray";
constexpr const char* SeeThroughMaterialName = "SeeThroughTerrain";
// Texels per edge of a layer; a smaller picture fills the top left of its
// layer, a larger one is scaled down.
constexpr Ogre::uint32 TerrainTextureSize = 256;

#endif
