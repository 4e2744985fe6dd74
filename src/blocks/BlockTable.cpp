/*
 * Builds, during compilation, a table of 256 block rows, one for each value of a type byte. A
 * constexpr list of known entries gives each listed type its name, kind, dig time by hand in
 * seconds, sight, light given and dimmed, material, pictures and item name. Static checks stop the
 * build if a type is listed twice or a light level passes MaxLight. makeRows fills every row from
 * the Unknown entry first, then writes each known entry at its type, with rowOf turning seconds
 * into ticks; BlockTable::Rows holds the result.
 */
#include "blocks/BlockTable.h"

#include <iterator>

namespace {

using K = BlockKind;
using S = BlockSight;
using M = BlockMaterial;
using L = TerrainLayer;

// Dig time of a block nothing breaks.
constexpr double Never = -1;

// One hand-written row, kept in seconds and without the unbreakable flag; rowOf turns it into the
// BlockRow stored in the table.
struct Entry {
  // The index this entry takes in Rows; being one byte, it always falls inside the 256 rows.
  std::uint8_t type;
  std::string_view name;
  BlockKind kind;
  // By hand, in seconds. Blocks a hand cannot harvest well (rock, ores,
  // bricks) take several times longer than their tools would.
  double digSeconds;
  // Air, Opaque or SeeThrough; plants, torches and rails are listed as Opaque here even though
  // their lightDimmed of 0 lets light through, so sight and light are read separately.
  BlockSight sight;
  // Light the block gives off, from 0 to MaxLight; lightInRange checks this and lightDimmed when
  // compiling.
  std::uint8_t lightGiven;
  // How much light loses when it passes through the block, on the same 0 to MaxLight scale.
  std::uint8_t lightDimmed;
  BlockMaterial material;
  BlockPictures pictures;
  // Name shown for the item; many rows leave it empty.
  std::string_view itemName;
};

// Shorthand that forwards one layer to everyFace; every row of Known builds its pictures through
// it.
constexpr BlockPictures every(TerrainLayer layer) { return everyFace(layer); }

// Full cubes stop light; plants, torches, rails, fences, doors and the other
// blocks that leave most of their cube open let it through; leaves, water,
// ice and cobwebs dim it.
constexpr Entry Known[] = {
    {0, "air", K::Passable, 0, S::Air, 0, 0, M::None, every(L::Neutral), ""},
    {1, "stone", K::Solid, 7.5, S::Opaque, 0, 15, M::Stone, every(L::Stone), "Stone"},
    {2, "grass", K::Solid, 0.9, S::Opaque, 0, 15, M::Grass, every(L::Grass), "Grass"},
    {3, "dirt", K::Solid, 0.75, S::Opaque, 0, 15, M::Grass, every(L::Dirt), "Dirt"},
    {4, "rock", K::Solid, 10, S::Opaque, 0, 15, M::Stone, every(L::Stone), "Cobblestone"},
    {5, "planks", K::Solid, 3, S::Opaque, 0, 15, M::Wood, every(L::Planks), "Wooden Planks"},
    {6, "sapling", K::Passable, 0, S::Opaque, 0, 0, M::Grass, every(L::Neutral), "Sapling"},
    {7, "bedrock", K::Solid, Never, S::Opaque, 0, 15, M::Stone, every(L::Stone), "Bedrock"},
    {8, "water", K::Water, 0, S::SeeThrough, 0, 3, M::Water, every(L::Water), "Water"},
    {9, "still water", K::Water, 0, S::SeeThrough, 0, 3, M::Water, every(L::Water), "Still Water"},
    {10, "lava", K::Lava, 0, S::SeeThrough, 15, 15, M::Water, every(L::Lava), "Lava"},
    {11, "still lava", K::Lava, 0, S::SeeThrough, 15, 15, M::Water, every(L::Lava), "Still Lava"},
    {12, "sand", K::Solid, 0.75, S::Opaque, 0, 15, M::Sand, every(L::Sand), "Sand"},
    {13, "gravel", K::Solid, 0.9, S::Opaque, 0, 15, M::Gravel, every(L::Gravel), "Gravel"},
    {14, "gold ore", K::Solid, 15, S::Opaque, 0, 15, M::Stone, every(L::GoldOre), "Gold Ore"},
    {15, "iron ore", K::Solid, 15, S::Opaque, 0, 15, M::Stone, every(L::IronOre), "Iron Ore"},
    {16, "coal ore", K::Solid, 15, S::Opaque, 0, 15, M::Stone, every(L::CoalOre), "Coal Ore"},
    {17, "tree trunk", K::Solid, 3, S::Opaque, 0, 15, M::Wood, every(L::Bark), "Wood"},
    {18, "leaves", K::Solid, 0.35, S::SeeThrough, 0, 1, M::Grass, every(L::Leaves), "Leaves"},
    {19, "sponge", K::Solid, 0.9, S::Opaque, 0, 15, M::Grass, every(L::Neutral), ""},
    // Glass has no picture of its own: the neutral one is the clearest.
    {20, "glass", K::Solid, 0.45, S::SeeThrough, 0, 0, M::Glass, every(L::Neutral), "Glass"},
    {21, "lapis ore", K::Solid, 15, S::Opaque, 0, 15, M::Stone, every(L::LapisOre), "Lapis Ore"},
    {22, "lapis block", K::Solid, 15, S::Opaque, 0, 15, M::Stone, every(L::Neutral), ""},
    {23, "dispenser", K::Solid, 17.5, S::Opaque, 0, 15, M::Stone, every(L::Neutral), ""},
    {24, "sandstone", K::Solid, 4, S::Opaque, 0, 15, M::Stone, every(L::Sandstone), "Sandstone"},
    {25, "note block", K::Solid, 1.2, S::Opaque, 0, 15, M::Wood, every(L::Neutral), ""},
    {26, "bed", K::Solid, 0.3, S::Opaque, 0, 0, M::Cloth, every(L::Neutral), ""},
    {27, "powered rail", K::Passable, 1.05, S::Opaque, 0, 0, M::Metal, every(L::Neutral), ""},
    {28, "detector rail", K::Passable, 1.05, S::Opaque, 0, 0, M::Metal, every(L::Neutral), ""},
    {29, "sticky piston", K::Solid, 0.75, S::Opaque, 0, 15, M::Stone, every(L::Neutral), ""},
    {30, "cobweb", K::Passable, 20, S::Opaque, 0, 1, M::Cloth, every(L::Neutral), ""},
    {31, "tall grass", K::Passable, 0, S::Opaque, 0, 0, M::Grass, every(L::Grass), ""},
    {32, "dead bush", K::Passable, 0, S::Opaque, 0, 0, M::Grass, every(L::Neutral), ""},
    {33, "piston", K::Solid, 0.75, S::Opaque, 0, 15, M::Stone, every(L::Neutral), ""},
    {34, "piston head", K::Solid, 0.75, S::Opaque, 0, 0, M::Stone, every(L::Neutral), ""},
    {35, "wool", K::Solid, 1.2, S::Opaque, 0, 15, M::Cloth, every(L::Neutral), "Wool"},
    {37, "yellow flower", K::Passable, 0, S::Opaque, 0, 0, M::Grass, every(L::Neutral), ""},
    {38, "red flower", K::Passable, 0, S::Opaque, 0, 0, M::Grass, every(L::Neutral), ""},
    {39, "brown mushroom", K::Passable, 0, S::Opaque, 1, 0, M::Grass, every(L::Neutral), ""},
    {40, "red mushroom", K::Passable, 0, S::Opaque, 0, 0, M::Grass, every(L::Neutral), ""},
    {41, "gold block", K::Solid, 15, S::Opaque, 0, 15, M::Metal, every(L::Neutral), "Gold Block"},
    {42, "iron block", K::Solid, 25, S::Opaque, 0, 15, M::Metal, every(L::Neutral), "Iron Block"},
    {43, "double slab", K::Solid, 10, S::Opaque, 0, 15, M::Stone, every(L::Stone), ""},
    {44, "slab", K::Solid, 10, S::Opaque, 0, 15, M::Stone, every(L::Stone), "Slab"},
    {45, "bricks", K::Solid, 10, S::Opaque, 0, 15, M::Stone, every(L::Brick), "Bricks"},
    {46, "explosive", K::Solid, 0, S::Opaque, 0, 15, M::Grass, every(L::Neutral), ""},
    {47, "bookshelf", K::Solid, 2.25, S::Opaque, 0, 15, M::Wood, every(L::Neutral), "Bookshelf"},
    {48, "mossy rock", K::Solid, 10, S::Opaque, 0, 15, M::Stone, every(L::Stone),
     "Mossy Cobblestone"},
    {49, "obsidian", K::Solid, 250, S::Opaque, 0, 15, M::Stone, every(L::Obsidian), "Obsidian"},
    {50, "torch", K::Passable, 0, S::Opaque, 14, 0, M::Wood, every(L::Neutral), "Torch"},
    {51, "fire", K::Passable, 0, S::Opaque, 15, 0, M::Wood, every(L::Neutral), ""},
    {52, "monster spawner", K::Solid, 25, S::Opaque, 0, 0, M::Metal, every(L::Neutral), ""},
    {53, "wooden stairs", K::Solid, 3, S::Opaque, 0, 15, M::Wood, every(L::Planks), ""},
    {54, "chest", K::Solid, 3.75, S::Opaque, 0, 0, M::Wood, every(L::Neutral), "Chest"},
    {55, "redstone wire", K::Passable, 0, S::Opaque, 0, 0, M::Stone, every(L::Neutral), ""},
    {56, "diamond ore", K::Solid, 15, S::Opaque, 0, 15, M::Stone, every(L::DiamondOre),
     "Diamond Ore"},
    {57, "diamond block", K::Solid, 25, S::Opaque, 0, 15, M::Metal, every(L::Neutral),
     "Diamond Block"},
    {58, "workbench", K::Solid, 3.75, S::Opaque, 0, 15, M::Wood, every(L::Neutral), "Workbench"},
    {59, "crops", K::Passable, 0, S::Opaque, 0, 0, M::Grass, every(L::Neutral), ""},
    {60, "farmland", K::Solid, 0.9, S::Opaque, 0, 15, M::Grass, every(L::Dirt), ""},
    {61, "furnace", K::Solid, 17.5, S::Opaque, 0, 15, M::Stone, every(L::Neutral), "Furnace"},
    {62, "burning furnace", K::Solid, 17.5, S::Opaque, 13, 15, M::Stone, every(L::Neutral), ""},
    {63, "sign post", K::Passable, 1.5, S::Opaque, 0, 0, M::Wood, every(L::Neutral), ""},
    {64, "wooden door", K::Solid, 4.5, S::Opaque, 0, 0, M::Wood, every(L::Neutral), ""},
    {65, "ladder", K::Passable, 0.6, S::Opaque, 0, 0, M::Wood, every(L::Neutral), ""},
    {66, "rails", K::Passable, 1.05, S::Opaque, 0, 0, M::Metal, every(L::Neutral), ""},
    {67, "rock stairs", K::Solid, 10, S::Opaque, 0, 15, M::Stone, every(L::Stone), ""},
    {68, "wall sign", K::Passable, 1.5, S::Opaque, 0, 0, M::Wood, every(L::Neutral), ""},
    {69, "lever", K::Passable, 0.75, S::Opaque, 0, 0, M::Wood, every(L::Neutral), ""},
    {70, "stone pressure plate", K::Passable, 2.5, S::Opaque, 0, 0, M::Stone, every(L::Neutral),
     ""},
    {71, "iron door", K::Solid, 25, S::Opaque, 0, 0, M::Metal, every(L::Neutral), ""},
    {72, "wooden pressure plate", K::Passable, 0.75, S::Opaque, 0, 0, M::Wood, every(L::Neutral),
     ""},
    {73, "redstone ore", K::Solid, 15, S::Opaque, 0, 15, M::Stone, every(L::RedstoneOre),
     "Redstone Ore"},
    {74, "glowing redstone ore", K::Solid, 15, S::Opaque, 9, 15, M::Stone, every(L::RedstoneOre),
     ""},
    {75, "redstone torch, off", K::Passable, 0, S::Opaque, 0, 0, M::Wood, every(L::Neutral), ""},
    {76, "redstone torch, on", K::Passable, 0, S::Opaque, 7, 0, M::Wood, every(L::Neutral), ""},
    {77, "button", K::Passable, 0.75, S::Opaque, 0, 0, M::Stone, every(L::Neutral), ""},
    {78, "snow layer", K::Passable, 0.5, S::Opaque, 0, 0, M::Snow, every(L::Snow), "Snow"},
    {79, "ice", K::Solid, 0.75, S::SeeThrough, 0, 3, M::Glass, every(L::Ice), "Ice"},
    {80, "snow", K::Solid, 1, S::Opaque, 0, 15, M::Snow, every(L::Snow), "Snow Block"},
    {81, "cactus", K::Solid, 0.6, S::Opaque, 0, 0, M::Cloth, every(L::Leaves), ""},
    {82, "clay", K::Solid, 0.9, S::Opaque, 0, 15, M::Gravel, every(L::Clay), "Clay"},
    {83, "reeds", K::Passable, 0, S::Opaque, 0, 0, M::Grass, every(L::Grass), ""},
    {84, "jukebox", K::Solid, 3, S::Opaque, 0, 15, M::Wood, every(L::Neutral), ""},
    {85, "fence", K::Solid, 3, S::Opaque, 0, 0, M::Wood, every(L::Neutral), ""},
    {86, "pumpkin", K::Solid, 1.5, S::Opaque, 0, 15, M::Wood, every(L::Neutral), ""},
    {87, "netherrack", K::Solid, 2, S::Opaque, 0, 15, M::Stone, every(L::Netherrack), "Netherrack"},
    {88, "soul sand", K::Solid, 0.75, S::Opaque, 0, 15, M::Sand, every(L::Dirt), ""},
    {89, "glowstone", K::Solid, 0.45, S::Opaque, 15, 15, M::Glass, every(L::Neutral), ""},
    {90, "portal", K::Passable, 0, S::Opaque, 11, 0, M::Glass, every(L::Neutral), ""},
    {91, "lit pumpkin", K::Solid, 1.5, S::Opaque, 15, 15, M::Wood, every(L::Neutral), ""},
    {92, "cake", K::Solid, 0.75, S::Opaque, 0, 0, M::Cloth, every(L::Neutral), ""},
    {93, "repeater, off", K::Passable, 0, S::Opaque, 0, 0, M::Wood, every(L::Neutral), ""},
    {94, "repeater, on", K::Passable, 0, S::Opaque, 9, 0, M::Wood, every(L::Neutral), ""},
    {95, "locked chest", K::Solid, 0, S::Opaque, 15, 0, M::Wood, every(L::Neutral), ""},
    {96, "trapdoor", K::Solid, 4.5, S::Opaque, 0, 0, M::Wood, every(L::Neutral), ""},
};

// Compares every pair of entries. A type written twice would otherwise silently overwrite the
// earlier row in makeRows; this check stops the build instead. It runs only during compilation,
// through the static_assert below.
constexpr bool eachTypeOnce() {
  for (const Entry* a = std::begin(Known); a != std::end(Known); ++a)
    for (const Entry* b = a + 1; b != std::end(Known); ++b)
      if (a->type == b->type)
        return false;
  // Reached only when no two entries share a type.
  return true;
}
static_assert(eachTypeOnce(), "one row per type");

// Fails the build if any entry gives or dims light beyond MaxLight, so no row carries a level
// outside 0 to MaxLight.
constexpr bool lightInRange() {
  for (const Entry& entry : Known)
    if (entry.lightGiven > MaxLight || entry.lightDimmed > MaxLight)
      return false;
  return true;
}
static_assert(lightInRange(), "light levels run from 0 to MaxLight");

// Converts seconds to ticks at 20 a second; adding 0.5 makes the truncating cast round to nearest.
// 7.5 seconds gives 150.5, stored as 150, and 0.6 seconds gives 12.5, stored as 12. Only meant for
// times of zero or more.
constexpr std::uint16_t ticks(double seconds) { return std::uint16_t(seconds * 20 + 0.5); }

// Copies an entry's fields in order, with the seconds turned into ticks and an unbreakable flag
// added. The type is dropped, since the row's index in Rows carries it.
constexpr BlockRow rowOf(const Entry& entry) {
  // An exact comparison works here because Never is a single constant, copied unchanged into the
  // entries that use it.
  const bool unbreakable = entry.digSeconds == Never;
  // Unbreakable rows get 0 ticks, so ticks is never handed -1.
  const std::uint16_t digTicks = unbreakable ? 0 : ticks(entry.digSeconds);
  return {entry.name,       entry.kind,        digTicks,       unbreakable,    entry.sight,
          entry.lightGiven, entry.lightDimmed, entry.material, entry.pictures, entry.itemName};
}

// The row of every type not listed above (its type is not read).
constexpr Entry Unknown{0, "", K::Solid, 1, S::Opaque, 0, MaxLight, M::None, every(L::Neutral), ""};

// Every slot starts as the Unknown row. Types with no entry, such as 36 and 97 to 255, therefore
// read as solid, opaque, fully dimming, nameless blocks that take 20 ticks to dig. Each known
// entry then replaces its own slot.
constexpr std::array<BlockRow, 256> makeRows() {
  // Value-initialised, then overwritten in full by the loop below.
  std::array<BlockRow, 256> rows{};
  for (BlockRow& row : rows)
    row = rowOf(Unknown);
  // Entries are placed by their type, not by their position in Known, so the list's order does not
  // matter, and eachTypeOnce guarantees none overwrites another.
  for (const Entry& entry : Known)
    rows[entry.type] = rowOf(entry);
  return rows;
}

} // namespace

// Defines the static member with the array makeRows builds during compilation, so filling the
// table costs nothing while the game runs.
constexpr std::array<BlockRow, 256> BlockTable::Rows = makeRows();
