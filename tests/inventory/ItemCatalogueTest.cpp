#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "inventory/ItemCatalogue.h"

namespace {

struct Known {
  std::int16_t itemId;
  std::string_view name;
  // The item's cell in the generated item sheet; blocks show a terrain
  // picture instead.
  int cell;
};

TEST(ItemCatalogueTest, NamesAndSheetCellsOfBlocksAndItems) {
  constexpr Known Cases[] = {
      {-1, "", 0},             // the protocol's "no item"
      {0, "", 0},              // air
      {1, "Stone", 0},         // a block
      {4, "Cobblestone", 0},   // the block the world calls rock
      {19, "", 0},             // a block without an item name
      {255, "", 0},            // the last block type
      {256, "Iron Shovel", 1}, // the first item
      {259, "", 0},            // an item the client does not know
      {261, "Bow", 4},
      {357, "Cookie", 64},
      {260, "Apple", 65}, // the last picture, though not the highest id
      {999, "", 0},
  };
  for (const Known& item : Cases) {
    SCOPED_TRACE(item.itemId);
    EXPECT_EQ(ItemCatalogue::name(item.itemId), item.name);
    EXPECT_EQ(ItemCatalogue::pictureCell(item.itemId), item.cell);
  }
  EXPECT_EQ(ItemCatalogue::pictureCells(), 66);
}

TEST(ItemCatalogueTest, EntriesAreItemsThatAreNotBlocks) {
  EXPECT_EQ(ItemCatalogue::find(1), nullptr);
  ASSERT_NE(ItemCatalogue::find(257), nullptr);
  EXPECT_EQ(ItemCatalogue::find(257)->shape, ItemShape::Pickaxe);
  for (const ItemEntry* entry = ItemCatalogue::begin(); entry != ItemCatalogue::end(); ++entry)
    EXPECT_GE(entry->itemId, 256) << entry->name;
}

} // namespace
