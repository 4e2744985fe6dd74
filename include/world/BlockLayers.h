#ifndef WORLD_BLOCK_LAYERS_H
#define WORLD_BLOCK_LAYERS_H

// The terrain texture's layers, one picture each.
constexpr unsigned TerrainLayerCount = 24;

// Texture layer of a block type; types without a layer of their own use 0.
unsigned char layerOfBlockType(unsigned char blockType);

// How much a see-through surface of the layer's picture hides of what lies
// behind it, from 0 (nothing) to 1 (everything): water and ice are clear,
// leaves thick, lava nearly opaque. Glass has no picture of its own and is
// drawn with layer 0's, the clearest.
float seeThroughOpacity(unsigned char layer);

#endif
