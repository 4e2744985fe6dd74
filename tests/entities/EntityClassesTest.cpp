#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "RunDirectory.h"
#include "entities/Item.h"
#include "entities/Mob.h"
#include "entities/Named.h"

namespace {

struct ClassCase {
  const char* label;
  std::function<std::unique_ptr<Entities::Movable>()> make;
};

// The view shows every kind through the base: each must name a mesh that
// the run directory's media folder holds (a missing one fails the frame
// that first draws it) and keep the scale that makes the meshes one to two
// blocks tall.
TEST(EntityClasses, EveryKindShowsAMeshOfTheRunDirectoryAtBlockScale) {
  const ClassCase cases[] = {
      {"Creeper", [] { return std::make_unique<Entities::Mob>(50); }},
      {"Skeleton", [] { return std::make_unique<Entities::Mob>(51); }},
      {"unknown type 90", [] { return std::make_unique<Entities::Mob>(90); }},
      {"unknown type -128", [] { return std::make_unique<Entities::Mob>(-128); }},
      {"Named", [] { return std::make_unique<Entities::Named>("Alice"); }},
      {"Item", [] { return std::make_unique<Entities::Item>(4, 1, 0); }},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::unique_ptr<Entities::Movable> movable = c.make();
    EXPECT_TRUE(std::filesystem::is_regular_file(RunDirectory::client() / "media" /
                                                 movable->getMeshName()))
        << movable->getMeshName();
    EXPECT_DOUBLE_EQ(movable->getMeshScale(), 0.01);
  }
}

// The two known mobs can be told apart from each other and from the rest,
// which all share one look; the spawn's type byte stays with every mob.
TEST(EntityClasses, MobKindsComeFromOneTableByTheSpawnsType) {
  const struct {
    signed char type;
    const char* name;
  } cases[] = {{50, "Creeper"}, {51, "Skeleton"}, {0, "Unknown"}, {90, "Unknown"}, {-1, "Unknown"}};
  std::set<std::string> meshes;
  for (const auto& c : cases) {
    const Entities::Mob mob(c.type);
    EXPECT_EQ(mob.kind().name, c.name) << int(c.type);
    EXPECT_EQ(mob.m_mobType, c.type);
    EXPECT_EQ(mob.getMeshName(), mob.kind().mesh);
    meshes.insert(mob.getMeshName());
  }
  EXPECT_EQ(meshes.size(), 3u) << "Creeper, Skeleton and the rest";
}

} // namespace
