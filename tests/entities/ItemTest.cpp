// An item's flight to whoever picked it up.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "entities/Item.h"

namespace {

using Position = Vox::Vector3DInt32;

struct FlightCase {
  const char* name;
  Position from;
  Position target;
  // Where each update leaves the item, the last at the target.
  std::vector<Position> path;
};

// Equal shares of the way left, in whole position units; the item's own
// motion stops, and positions at the ends of the range do not overflow.
TEST(ItemFlight, EachUpdateTakesAShareOfTheWayLeftAndEndsAtTheTarget) {
  constexpr std::int32_t Low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t High = std::numeric_limits<std::int32_t>::max();
  const FlightCase cases[] = {
      {"straight", {0, 64, 0}, {30, 64, 0}, {{10, 64, 0}, {20, 64, 0}, {30, 64, 0}}},
      {"uneven", {0, 0, 0}, {-10, 7, 1}, {{-3, 2, 0}, {-6, 4, 0}, {-10, 7, 1}}},
      {"in place", {5, 5, 5}, {5, 5, 5}, {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}},
      {"across the range",
       {Low, High, 0},
       {High, Low, 0},
       {{Low + 1431655765, High - 1431655765, 0},
        {Low + 2863311530, High - 2863311530, 0},
        {High, Low, 0}}},
  };
  for (const FlightCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.path.size(), std::size_t(Entities::Item::FlightUpdates));
    Entities::Item item(4, 1, 0);
    item.m_position = c.from;
    item.m_velocity = {5000, -5000, 5000};
    item.m_remainder = {500, 0, 0};
    item.flyTo(c.target);
    for (const Position& step : c.path) {
      EXPECT_FALSE(item.arrived());
      item.update();
      EXPECT_EQ(item.m_position, step);
    }
    EXPECT_TRUE(item.arrived());
    item.update();
    EXPECT_EQ(item.m_position, c.target) << "it stays at the target";
    EXPECT_EQ(item.m_remainder, Position());
  }
}

TEST(ItemFlight, AnItemOnTheGroundMovesByItsVelocityAndNeverArrives) {
  Entities::Item item(4, 1, 0);
  item.m_velocity = {2000, 0, 0};
  item.update();
  item.update();
  EXPECT_EQ(item.m_position, Position(4, 0, 0));
  EXPECT_FALSE(item.arrived());
}

} // namespace
