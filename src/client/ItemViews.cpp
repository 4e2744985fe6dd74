/*
 * Turns an item stack into what a slot and its label show.
 */
#include "client/ItemViews.h"

#include "inventory/ItemCatalogue.h"
#include "world/BlockLayers.h"
#include "world/TerrainMaterial.h"

namespace Client {

SlotView slotView(const ItemStack& stack) {
  SlotView slot;
  // An empty stack gives an unfilled slot with no count and no picture.
  if (stack.empty())
    return slot;
  slot.filled = true;
  slot.count = stack.count;
  // Blocks show their terrain layer's picture, with the item id narrowed to a block type. Other
  // items take a cell from the catalogue.
  if (stack.isBlock())
    slot.picture.blockImage =
        terrainLayerImage(layerOfBlockType(static_cast<unsigned char>(stack.itemId)));
  else
    slot.picture.itemCell = ItemCatalogue::pictureCell(stack.itemId);
  return slot;
}

std::string itemName(const ItemStack& stack) {
  return stack.empty() ? std::string() : std::string(ItemCatalogue::name(stack.itemId));
}

} // namespace Client
