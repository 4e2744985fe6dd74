/*
 * Names the items and gives each a cell in a picture sheet. Ids below 256 are block types, whose
 * names come from the block table. Higher ids are looked up in a fixed table whose position gives
 * the picture cell, so an entry's place in the table matters. Cell 0 is what an id outside the
 * table gets.
 */
#include "inventory/ItemCatalogue.h"

#include <algorithm>
#include <iterator>

#include "blocks/BlockTable.h"

namespace {

using S = ItemShape;

// Item ids below this are block types, named by the block table.
constexpr std::int16_t BlockTypes = 256;

// The material values are shared by several entries, so tools of one material match each other and
// the parts of one tool match its handle.
constexpr std::uint32_t Wood = 0x8A6A3A;
constexpr std::uint32_t Stone = 0x8C8C8C;
constexpr std::uint32_t Iron = 0xD8D8D8;
constexpr std::uint32_t Gold = 0xF2D13C;
constexpr std::uint32_t Diamond = 0x5CE8E0;
constexpr std::uint32_t Leather = 0x9C5A32;

// The items that are not blocks, in the order of their pictures in the
// sheet.
const ItemEntry Entries[] = {
    {256, "Iron Shovel", S::Shovel, Iron, Wood},
    {257, "Iron Pickaxe", S::Pickaxe, Iron, Wood},
    {258, "Iron Axe", S::Axe, Iron, Wood},
    {261, "Bow", S::Bow, Wood, 0xEEEEEE},
    {262, "Arrow", S::Arrow, 0xDDDDDD, Wood},
    {263, "Coal", S::Lump, 0x262626, 0x4A4A4A},
    {264, "Diamond", S::Gem, Diamond, 0xFFFFFF},
    {265, "Iron Ingot", S::Ingot, Iron, 0xA0A0A0},
    {266, "Gold Ingot", S::Ingot, Gold, 0xB89A20},
    {267, "Iron Sword", S::Sword, Iron, Wood},
    {268, "Wooden Sword", S::Sword, Wood, 0x5A4020},
    {269, "Wooden Shovel", S::Shovel, Wood, 0x5A4020},
    {270, "Wooden Pickaxe", S::Pickaxe, Wood, 0x5A4020},
    {271, "Wooden Axe", S::Axe, Wood, 0x5A4020},
    {272, "Stone Sword", S::Sword, Stone, Wood},
    {273, "Stone Shovel", S::Shovel, Stone, Wood},
    {274, "Stone Pickaxe", S::Pickaxe, Stone, Wood},
    {275, "Stone Axe", S::Axe, Stone, Wood},
    {276, "Diamond Sword", S::Sword, Diamond, Wood},
    {277, "Diamond Shovel", S::Shovel, Diamond, Wood},
    {278, "Diamond Pickaxe", S::Pickaxe, Diamond, Wood},
    {279, "Diamond Axe", S::Axe, Diamond, Wood},
    {280, "Stick", S::Stick, Wood, 0x5A4020},
    {283, "Gold Sword", S::Sword, Gold, Wood},
    {284, "Gold Shovel", S::Shovel, Gold, Wood},
    {285, "Gold Pickaxe", S::Pickaxe, Gold, Wood},
    {286, "Gold Axe", S::Axe, Gold, Wood},
    {287, "String", S::Dust, 0xF0F0F0, 0xC0C0C0},
    {288, "Feather", S::Arrow, 0xFFFFFF, 0xC8C8C8},
    {289, "Gunpowder", S::Dust, 0x5A5A5A, 0x3A3A3A},
    {290, "Wooden Hoe", S::Hoe, Wood, 0x5A4020},
    {291, "Stone Hoe", S::Hoe, Stone, Wood},
    {292, "Iron Hoe", S::Hoe, Iron, Wood},
    {293, "Diamond Hoe", S::Hoe, Diamond, Wood},
    {294, "Gold Hoe", S::Hoe, Gold, Wood},
    {295, "Seeds", S::Dust, 0x4C8C2C, 0x2C5C1C},
    {296, "Wheat", S::Stick, 0xD8C050, 0xA89030},
    {297, "Bread", S::Food, 0xC08A40, 0x8A5A20},
    {298, "Leather Cap", S::Armour, Leather, 0x6A3A1A},
    {299, "Leather Tunic", S::Armour, Leather, 0x6A3A1A},
    {306, "Iron Helmet", S::Armour, Iron, 0xA0A0A0},
    {307, "Iron Chestplate", S::Armour, Iron, 0xA0A0A0},
    {318, "Flint", S::Lump, 0x3A3A3A, 0x6A6A6A},
    {319, "Raw Porkchop", S::Food, 0xF0A0A0, 0xD07070},
    {320, "Cooked Porkchop", S::Food, 0xC0805A, 0x8A4A2A},
    {325, "Bucket", S::Bucket, Iron, 0x707070},
    {326, "Water Bucket", S::Bucket, Iron, 0x3050E0},
    {327, "Lava Bucket", S::Bucket, Iron, 0xE05010},
    {331, "Redstone", S::Dust, 0xE01010, 0x800000},
    {332, "Snowball", S::Lump, 0xFFFFFF, 0xD8E8F0},
    {334, "Leather", S::Sheet, Leather, 0x6A3A1A},
    {336, "Clay Brick", S::Ingot, 0xB05A3A, 0x803A20},
    {337, "Clay", S::Lump, 0xA0A8B8, 0x808898},
    {339, "Paper", S::Sheet, 0xF8F8F0, 0xD0D0C8},
    {340, "Book", S::Sheet, 0x8A3A1A, 0xF0F0E0},
    {341, "Slimeball", S::Lump, 0x70D060, 0x40A030},
    {344, "Egg", S::Lump, 0xF0E8D0, 0xD0C0A0},
    {348, "Glowstone Dust", S::Dust, 0xF0E070, 0xB0A040},
    {349, "Raw Fish", S::Food, 0x90A8C0, 0x607890},
    {350, "Cooked Fish", S::Food, 0xD0A070, 0x906040},
    {351, "Dye", S::Dust, 0x303080, 0x101050},
    {352, "Bone", S::Stick, 0xF0F0E8, 0xC8C8C0},
    {353, "Sugar", S::Dust, 0xFFFFFF, 0xE0E0E0},
    {357, "Cookie", S::Food, 0xD09050, 0x603010},
    {260, "Apple", S::Food, 0xE02020, 0x60A020},
};

} // namespace

const ItemEntry* ItemCatalogue::begin() { return std::begin(Entries); }

const ItemEntry* ItemCatalogue::end() { return std::end(Entries); }

// The search is linear, so an id listed twice resolves to its first entry. An id with no entry
// gives nullptr.
const ItemEntry* ItemCatalogue::find(std::int16_t itemId) {
  const ItemEntry* entry = std::find_if(std::begin(Entries), std::end(Entries),
                                        [itemId](const ItemEntry& e) { return e.itemId == itemId; });
  return entry == std::end(Entries) ? nullptr : entry;
}

std::string_view ItemCatalogue::name(std::int16_t itemId) {
  // Any id from 0 to 255 is named by the block table, even one that also appears in Entries; the
  // catalogue is never searched for it.
  if (itemId >= 0 && itemId < BlockTypes)
    return blockRow(static_cast<std::uint8_t>(itemId)).itemName;
  const ItemEntry* entry = find(itemId);
  // A negative id, or one not in the table, gives an empty name.
  return entry ? entry->name : std::string_view();
}

int ItemCatalogue::pictureCell(std::int16_t itemId) {
  const ItemEntry* entry = find(itemId);
  // The cell is the entry's index plus one. For example, Iron Shovel, the first entry, gets cell
  // 1, and Apple, the last, gets the highest cell. An unknown id gets cell 0.
  return entry ? static_cast<int>(entry - std::begin(Entries)) + 1 : 0;
}

// Counts cell 0 as well as one cell per entry, so every value pictureCell returns is below this.
int ItemCatalogue::pictureCells() { return 1 + static_cast<int>(std::size(Entries)); }
