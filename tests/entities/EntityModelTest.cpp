// The entities of one dimension without a window: what the model tracks,
// and what it hands the view to show, by spawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "entities/EntityModel.h"
#include "entities/Item.h"
#include "entities/Mob.h"
#include "entities/Named.h"

namespace {

// What the model hands the view: the mesh of each spawn shown.
std::map<std::uint64_t, std::string> shown(const EntityModel& model) {
  std::map<std::uint64_t, std::string> meshes;
  model.forEachShown([&](std::uint64_t spawn, const Entities::Movable& entity) {
    meshes[spawn] = entity.getMeshName();
  });
  return meshes;
}

// A second spawn under a tracked id keeps the entity tracked; a spawn
// after a destroy is a new entity, with its own spawn number, so that the
// view does not show it with the look of the one before.
TEST(EntityModel, AnIdSpawnedAgainAfterItsDestroyIsANewEntity) {
  EntityModel model;
  Entities::Movable* creeper = model.spawn(5, std::make_unique<Entities::Mob>(50));
  ASSERT_NE(creeper, nullptr);
  const std::optional<std::uint64_t> first = model.spawnOf(5);
  ASSERT_TRUE(first);
  EXPECT_EQ(model.spawn(5, std::make_unique<Entities::Named>("Alice")), creeper);
  EXPECT_EQ(model.spawnOf(5), first);
  EXPECT_EQ(shown(model), (std::map<std::uint64_t, std::string>{{*first, "robot.mesh"}}));

  model.destroy(5);
  model.destroy(5);
  EXPECT_FALSE(model.spawnOf(5));
  EXPECT_TRUE(shown(model).empty());
  model.spawn(5, std::make_unique<Entities::Named>("Alice"));
  const std::optional<std::uint64_t> second = model.spawnOf(5);
  ASSERT_TRUE(second);
  EXPECT_NE(*second, *first);
  EXPECT_EQ(shown(model), (std::map<std::uint64_t, std::string>{{*second, "player.mesh"}}));
}

// An item picked up stays shown under its spawn while it flies, though no
// longer tracked, and leaves on the tick after it arrives; one picked up
// with nowhere to go leaves at once.
TEST(EntityModel, ItemsPickedUpAreShownUntilTheirFlightEnds) {
  EntityModel model;
  model.spawn(40, std::make_unique<Entities::Item>(4, 1, 0))->jumpTo({0, 2048, 0}, 0, 0);
  model.spawn(41, std::make_unique<Entities::Item>(4, 1, 0));
  model.spawn(5, std::make_unique<Entities::Mob>(50));
  const std::uint64_t flying = *model.spawnOf(40);
  const std::uint64_t mob = *model.spawnOf(5);

  model.collect(40, Vox::Vector3DInt32(96, 2048, 0));
  model.collect(41, std::nullopt);
  model.collect(5, Vox::Vector3DInt32());
  EXPECT_FALSE(model.contains(40));
  EXPECT_FALSE(model.contains(41));
  EXPECT_TRUE(model.contains(5)) << "a mob is no item";
  EXPECT_EQ(model.flying(), 1u);
  const std::map<std::uint64_t, std::string> inFlight = {{flying, "held-block.mesh"},
                                                        {mob, "robot.mesh"}};
  EXPECT_EQ(shown(model), inFlight);

  for (int tick = 0; tick < Entities::Item::FlightUpdates; ++tick) {
    model.update();
    EXPECT_EQ(shown(model), inFlight) << "tick " << tick;
  }
  model.update();
  EXPECT_EQ(model.flying(), 0u);
  EXPECT_EQ(shown(model), (std::map<std::uint64_t, std::string>{{mob, "robot.mesh"}}));
}

// Every tick moves each entity along its track, tracked or in flight.
TEST(EntityModel, ATickAdvancesEveryEntitysTrack) {
  EntityModel model;
  Entities::Movable* mob = model.spawn(1, std::make_unique<Entities::Mob>(51));
  mob->jumpTo({0, 2048, 0}, 0, 0);
  mob->m_velocity = {32000, 0, 0};
  Entities::Movable* item = model.spawn(2, std::make_unique<Entities::Item>(4, 1, 0));
  item->jumpTo({0, 2048, 0}, 0, 0);
  model.collect(2, Vox::Vector3DInt32(96, 2048, 0));
  model.update();
  EXPECT_FLOAT_EQ(mob->track().drawnAt(0.5f).position.x, 0.5f);
  EXPECT_FLOAT_EQ(item->track().drawnAt(0.5f).position.x, 0.5f);
}

} // namespace
