#ifndef ENTITIES_ITEM_H
#define ENTITIES_ITEM_H

#include <optional>
#include <string>

#include "entities/Movable.h"
#include "vox/Vector.h"

namespace Entities {

// An item lying in the world, as the server's pickup spawn tells of it: a
// small block in the block's picture, or a flat square for other items,
// resting on its position. When someone picks it up it flies to them.
class Item : public Movable {
public:
  // Updates a flight takes: short, as the pickup it shows is done already.
  static constexpr int FlightUpdates = 3;
  // The mesh's centre stands this far above the item's position, in blocks:
  // half the width of the small block, so that it rests on the ground.
  static constexpr float Lift = 0.12f;

  Item(short itemId = 0, signed char count = 0, short damage = 0)
      : m_itemId(itemId), m_count(count), m_damage(damage) {}

  // From now on each update takes the item an equal share of the way left
  // to target (in 1/32 of a block), and it stops moving on its own.
  void flyTo(const Vox::Vector3DInt32& target);
  // Whether a flight has reached its target.
  bool arrived() const { return m_flight && m_flight->updatesLeft == 0; }

  std::string getMeshName() const override { return "held-block.mesh"; }

  short m_itemId;
  signed char m_count;
  short m_damage;

protected:
  // By the flight, once there is one; by the velocity before.
  void move() override;

private:
  struct Flight {
    Vox::Vector3DInt32 target;
    int updatesLeft;
  };
  void flyOn();

  std::optional<Flight> m_flight;
};

} // namespace Entities

#endif
