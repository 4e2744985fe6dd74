#ifndef WORLD_BLOCK_LAYERS_H
#define WORLD_BLOCK_LAYERS_H

// The terrain texture's layers (blocks/TerrainLayer.h) as the terrain's
// surfaces draw them.

#include "blocks/BlockTable.h"

// Texture layer of a block type. The smooth terrain has no faces to tell
// apart: it shows a block's side picture all round, as a walker mostly sees
// it. Types without a picture of their own use the neutral layer, 0.
inline unsigned char layerOfBlockType(unsigned char blockType) {
  return static_cast<unsigned char>(blockRow(blockType).pictures.side);
}

// How much a see-through surface of the layer's picture hides of what lies
// behind it, from 0 (nothing) to 1 (everything): water and ice are clear,
// leaves thick, lava nearly opaque. Glass has no picture of its own and is
// drawn with the neutral layer's, the clearest.
float seeThroughOpacity(unsigned char layer);

#endif
