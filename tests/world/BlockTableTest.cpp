/*
 * Pins down blockRow, and the helper queries that answer the same questions, for every block type
 * 0 to 255. Known lists the expected kind, dig time, texture layer, sight and item name of each
 * type the client knows. factsOf looks a type up by id and falls back to Unknown, and known tells
 * the two apart by address. The tests check each row and helper against those facts, check the
 * unknown row's light, and check light and sound materials for chosen types.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <utility>

#include "blocks/BlockTable.h"
#include "inventory/ItemCatalogue.h"
#include "world/BlockLayers.h"

namespace {

using K = BlockKind;
using S = BlockSight;

// The expected facts of one block type. name is empty where the type has no item name.
struct Facts {
  int id;
  BlockKind kind;
  int digTicks;
  // An index into the terrain texture, from the list above Known.
  unsigned layer;
  BlockSight sight;
  std::string_view name;
};

// Every block type the client knows, with what the physics, the digging,
// the terrain's pictures, the see-through surface and the inventory make of
// it. Layers are indices into the terrain texture: 0 neutral, 1 grass, 2
// snow, 3 stone, 4 water, 5 dirt, 6 gravel, 7 sand, 8 sandstone, 9 bark,
// 10 leaves, 11 ice, 12 clay, 13-18 coal, iron, gold, diamond, redstone and
// lapis ore, 19 lava, 20 planks, 21 obsidian, 22 netherrack, 23 brick.
constexpr Facts Known[] = {
    {0, K::Passable, 0, 0, S::Air, ""},
    {1, K::Solid, 150, 3, S::Opaque, "Stone"},
    {2, K::Solid, 18, 1, S::Opaque, "Grass"},
    {3, K::Solid, 15, 5, S::Opaque, "Dirt"},
    {4, K::Solid, 200, 3, S::Opaque, "Cobblestone"},
    {5, K::Solid, 60, 20, S::Opaque, "Wooden Planks"},
    {6, K::Passable, 0, 0, S::Opaque, "Sapling"},
    {7, K::Solid, 0, 3, S::Opaque, "Bedrock"},
    {8, K::Water, 0, 4, S::SeeThrough, "Water"},
    {9, K::Water, 0, 4, S::SeeThrough, "Still Water"},
    {10, K::Lava, 0, 19, S::SeeThrough, "Lava"},
    {11, K::Lava, 0, 19, S::SeeThrough, "Still Lava"},
    {12, K::Solid, 15, 7, S::Opaque, "Sand"},
    {13, K::Solid, 18, 6, S::Opaque, "Gravel"},
    {14, K::Solid, 300, 15, S::Opaque, "Gold Ore"},
    {15, K::Solid, 300, 14, S::Opaque, "Iron Ore"},
    {16, K::Solid, 300, 13, S::Opaque, "Coal Ore"},
    {17, K::Solid, 60, 9, S::Opaque, "Wood"},
    {18, K::Solid, 7, 10, S::SeeThrough, "Leaves"},
    {19, K::Solid, 18, 0, S::Opaque, ""},
    {20, K::Solid, 9, 0, S::SeeThrough, "Glass"},
    {21, K::Solid, 300, 18, S::Opaque, "Lapis Ore"},
    {22, K::Solid, 300, 0, S::Opaque, ""},
    {23, K::Solid, 350, 0, S::Opaque, ""},
    {24, K::Solid, 80, 8, S::Opaque, "Sandstone"},
    {25, K::Solid, 24, 0, S::Opaque, ""},
    {26, K::Solid, 6, 0, S::Opaque, ""},
    {27, K::Passable, 21, 0, S::Opaque, ""},
    {28, K::Passable, 21, 0, S::Opaque, ""},
    {29, K::Solid, 15, 0, S::Opaque, ""},
    {30, K::Passable, 400, 0, S::Opaque, ""},
    {31, K::Passable, 0, 1, S::Opaque, ""},
    {32, K::Passable, 0, 0, S::Opaque, ""},
    {33, K::Solid, 15, 0, S::Opaque, ""},
    {34, K::Solid, 15, 0, S::Opaque, ""},
    {35, K::Solid, 24, 0, S::Opaque, "Wool"},
    {37, K::Passable, 0, 0, S::Opaque, ""},
    {38, K::Passable, 0, 0, S::Opaque, ""},
    {39, K::Passable, 0, 0, S::Opaque, ""},
    {40, K::Passable, 0, 0, S::Opaque, ""},
    {41, K::Solid, 300, 0, S::Opaque, "Gold Block"},
    {42, K::Solid, 500, 0, S::Opaque, "Iron Block"},
    {43, K::Solid, 200, 3, S::Opaque, ""},
    {44, K::Solid, 200, 3, S::Opaque, "Slab"},
    {45, K::Solid, 200, 23, S::Opaque, "Bricks"},
    {46, K::Solid, 0, 0, S::Opaque, ""},
    {47, K::Solid, 45, 0, S::Opaque, "Bookshelf"},
    {48, K::Solid, 200, 3, S::Opaque, "Mossy Cobblestone"},
    {49, K::Solid, 5000, 21, S::Opaque, "Obsidian"},
    {50, K::Passable, 0, 0, S::Opaque, "Torch"},
    {51, K::Passable, 0, 0, S::Opaque, ""},
    {52, K::Solid, 500, 0, S::Opaque, ""},
    {53, K::Solid, 60, 20, S::Opaque, ""},
    {54, K::Solid, 75, 0, S::Opaque, "Chest"},
    {55, K::Passable, 0, 0, S::Opaque, ""},
    {56, K::Solid, 300, 16, S::Opaque, "Diamond Ore"},
    {57, K::Solid, 500, 0, S::Opaque, "Diamond Block"},
    {58, K::Solid, 75, 0, S::Opaque, "Workbench"},
    {59, K::Passable, 0, 0, S::Opaque, ""},
    {60, K::Solid, 18, 5, S::Opaque, ""},
    {61, K::Solid, 350, 0, S::Opaque, "Furnace"},
    {62, K::Solid, 350, 0, S::Opaque, ""},
    {63, K::Passable, 30, 0, S::Opaque, ""},
    {64, K::Solid, 90, 0, S::Opaque, ""},
    {65, K::Passable, 12, 0, S::Opaque, ""},
    {66, K::Passable, 21, 0, S::Opaque, ""},
    {67, K::Solid, 200, 3, S::Opaque, ""},
    {68, K::Passable, 30, 0, S::Opaque, ""},
    {69, K::Passable, 15, 0, S::Opaque, ""},
    {70, K::Passable, 50, 0, S::Opaque, ""},
    {71, K::Solid, 500, 0, S::Opaque, ""},
    {72, K::Passable, 15, 0, S::Opaque, ""},
    {73, K::Solid, 300, 17, S::Opaque, "Redstone Ore"},
    {74, K::Solid, 300, 17, S::Opaque, ""},
    {75, K::Passable, 0, 0, S::Opaque, ""},
    {76, K::Passable, 0, 0, S::Opaque, ""},
    {77, K::Passable, 15, 0, S::Opaque, ""},
    {78, K::Passable, 10, 2, S::Opaque, "Snow"},
    {79, K::Solid, 15, 11, S::SeeThrough, "Ice"},
    {80, K::Solid, 20, 2, S::Opaque, "Snow Block"},
    {81, K::Solid, 12, 10, S::Opaque, ""},
    {82, K::Solid, 18, 12, S::Opaque, "Clay"},
    {83, K::Passable, 0, 1, S::Opaque, ""},
    {84, K::Solid, 60, 0, S::Opaque, ""},
    {85, K::Solid, 60, 0, S::Opaque, ""},
    {86, K::Solid, 30, 0, S::Opaque, ""},
    {87, K::Solid, 40, 22, S::Opaque, "Netherrack"},
    {88, K::Solid, 15, 5, S::Opaque, ""},
    {89, K::Solid, 9, 0, S::Opaque, ""},
    {90, K::Passable, 0, 0, S::Opaque, ""},
    {91, K::Solid, 30, 0, S::Opaque, ""},
    {92, K::Solid, 15, 0, S::Opaque, ""},
    {93, K::Passable, 0, 0, S::Opaque, ""},
    {94, K::Passable, 0, 0, S::Opaque, ""},
    {95, K::Solid, 0, 0, S::Opaque, ""},
    {96, K::Solid, 90, 0, S::Opaque, ""},
};

// Any other type is a solid block that takes a second to dig, with the
// neutral picture, hides what lies behind it and has no name.
constexpr Facts Unknown{-1, K::Solid, 20, 0, S::Opaque, ""};

// A linear search over Known. Ids missing from it, such as 36 and every id from 97 up, get
// Unknown.
const Facts& factsOf(int id) {
  for (const Facts& facts : Known)
    if (facts.id == id)
      return facts;
  // A reference to the one Unknown object, whose address known relies on.
  return Unknown;
}

// Each id is checked twice: through the row's own fields, and through each helper that answers the
// same question, so the two must agree.
TEST(BlockTableTest, EveryTypeKeepsItsKindDigTimePictureSightAndName) {
  // All 256 values of the type, so no id escapes the table.
  for (int id = 0; id <= 255; ++id) {
    SCOPED_TRACE(id);
    const auto type = static_cast<std::uint8_t>(id);
    const Facts& expected = factsOf(id);
    const BlockRow& row = blockRow(type);
    EXPECT_EQ(row.kind, expected.kind);
    // isSolid holds only for the Solid kind. A Passable type such as the sapling, 6, is not solid
    // even though it is opaque.
    EXPECT_EQ(isSolid(type), expected.kind == K::Solid);
    // Only the Water and Lava kinds count as fluids.
    EXPECT_EQ(isFluid(type), expected.kind == K::Water || expected.kind == K::Lava);
    EXPECT_EQ(row.digTicks, expected.digTicks);
    // Only the world's floor resists every hand.
    EXPECT_EQ(row.unbreakable, id == 7);
    // For example, 3 for stone and for 4, 7, 43, 44, 48 and 67.
    EXPECT_EQ(layerOfBlockType(type), expected.layer);
    // Every block shows one picture all round.
    EXPECT_EQ(unsigned(row.pictures.top), expected.layer);
    EXPECT_EQ(unsigned(row.pictures.side), expected.layer);
    EXPECT_EQ(unsigned(row.pictures.bottom), expected.layer);
    // Only air, type 0, has S::Air, so it is neither opaque nor see-through. Unknown types are
    // opaque.
    EXPECT_EQ(row.sight, expected.sight);
    EXPECT_EQ(isOpaque(type), expected.sight == S::Opaque);
    EXPECT_EQ(isSeeThrough(type), expected.sight == S::SeeThrough);
    // The row's item name and the catalogue's must both match, and both be empty for unnamed
    // types.
    EXPECT_EQ(row.itemName, expected.name);
    // ItemCatalogue takes an int16_t, checked over the same 0 to 255.
    EXPECT_EQ(ItemCatalogue::name(static_cast<std::int16_t>(id)), expected.name);
  }
}

// Compares addresses, since factsOf returns Unknown itself for any id missing from Known.
bool known(int id) { return &factsOf(id) != &Unknown; }

// The unknown row gives no light and stops it, and sounds of nothing; known
// types are named and, but for air, sound of something.
TEST(BlockTableTest, KnownTypesAreNamedAndOthersHaveTheUnknownRow) {
  for (int id = 0; id <= 255; ++id) {
    SCOPED_TRACE(id);
    const BlockRow& row = blockRow(static_cast<std::uint8_t>(id));
    // row.name, unlike itemName, is set for every known type, air included, even where itemName is
    // empty.
    EXPECT_EQ(row.name.empty(), !known(id));
    // Material None marks only air and the unknown types.
    EXPECT_EQ(row.material == BlockMaterial::None, id == 0 || !known(id));
    // Neither light value may exceed MaxLight.
    EXPECT_LE(row.lightGiven, MaxLight);
    EXPECT_LE(row.lightDimmed, MaxLight);
    if (!known(id)) {
      EXPECT_EQ(row.lightGiven, 0);
      EXPECT_EQ(row.lightDimmed, MaxLight);
    }
  }
}

// One light case. gives compares lightGiven with 0, and letsThrough compares lightDimmed with
// MaxLight.
struct Light {
  int id;
  bool gives;
  bool letsThrough;
};

TEST(BlockTableTest, LightSourcesAndBlocksThatLetLightThrough) {
  // Lava gives light but blocks it, the torch both gives and passes it, and leaves pass it without
  // giving any.
  constexpr Light Cases[] = {
      {0, false, true},   // air
      {1, false, false},  // stone
      {2, false, false},  // grass
      {3, false, false},  // dirt
      {5, false, false},  // planks
      {6, false, true},   // sapling
      {8, false, true},   // water
      {10, true, false},  // lava
      {11, true, false},  // still lava
      {12, false, false}, // sand
      {18, false, true},  // leaves
      {20, false, true},  // glass
      {31, false, true},  // tall grass
      {37, false, true},  // yellow flower
      {50, true, true},   // torch
      {51, true, true},   // fire
      {59, false, true},  // crops
      {79, false, true},  // ice
      {89, true, false},  // glowstone
      {91, true, false},  // lit pumpkin
  };
  for (const Light& light : Cases) {
    SCOPED_TRACE(light.id);
    const BlockRow& row = blockRow(static_cast<std::uint8_t>(light.id));
    EXPECT_EQ(row.lightGiven > 0, light.gives);
    EXPECT_EQ(row.lightDimmed < MaxLight, light.letsThrough);
  }
  // Air and glass take nothing from the light; water dims it.
  EXPECT_EQ(blockRow(0).lightDimmed, 0);
  EXPECT_EQ(blockRow(20).lightDimmed, 0);
  EXPECT_GT(blockRow(8).lightDimmed, 0);
}

TEST(BlockTableTest, MaterialsOfTheBlocksThatSoundOfEach) {
  using M = BlockMaterial;
  // Dirt, 3, shares Grass's material, and 36, absent from Known, has None like any unknown type.
  constexpr std::pair<int, BlockMaterial> Cases[] = {
      {0, M::None},  {1, M::Stone},  {5, M::Wood},   {13, M::Gravel}, {2, M::Grass},
      {3, M::Grass}, {12, M::Sand},  {20, M::Glass}, {35, M::Cloth},  {80, M::Snow},
      {8, M::Water}, {42, M::Metal}, {36, M::None},
  };
  for (const auto& [id, material] : Cases)
    EXPECT_EQ(blockRow(static_cast<std::uint8_t>(id)).material, material) << id;
}

} // namespace
