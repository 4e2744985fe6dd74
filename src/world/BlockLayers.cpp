/*
 * Maps a terrain layer byte to the opacity its see-through surface is drawn with; any unlisted
 * layer draws fully opaque.
 */
#include "world/BlockLayers.h"

float seeThroughOpacity(unsigned char layer) {
  switch (TerrainLayer(layer)) {
  case TerrainLayer::Neutral:
    return 0.3f;
  case TerrainLayer::Water:
    return 0.55f;
  case TerrainLayer::Ice:
    return 0.7f;
  case TerrainLayer::Leaves:
    return 0.85f;
  case TerrainLayer::Lava:
    return 0.9f;
  default:
    return 1.0f;
  }
}
