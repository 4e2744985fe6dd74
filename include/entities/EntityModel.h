#ifndef ENTITIES_ENTITY_MODEL_H
#define ENTITIES_ENTITY_MODEL_H

// The mobs, players and items on the ground of one dimension, keyed by the
// server's entity id, as the entity packets and the ticks leave them; no
// engine: the view (EntityView.h) shows them. Their number has a limit, and
// entities are only placed within the world. Items picked up fly to
// whoever took them and leave.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "entities/Item.h"
#include "entities/Movable.h"
#include "log/BurstLines.h"
#include "vox/Vector.h"

class EntityModel {
public:
  // The most entities tracked at once: many times what a server shows one
  // player (its mobs are capped by the hundred), few enough that every tick
  // moves and every frame draws them all.
  static constexpr std::size_t MaxEntities = 1024;

  EntityModel();
  EntityModel(const EntityModel&) = delete;
  EntityModel& operator=(const EntityModel&) = delete;

  // Tracks the entity under id, unless id is tracked already: then the
  // newcomer is dropped and the tracked entity returned. With MaxEntities
  // tracked a new id is not: null, and a line (one per burst of them).
  Entities::Movable* spawn(int id, std::unique_ptr<Entities::Movable> entity);
  // Whether the server's place for entity id, in 1/32 of a block, lies
  // within the world's heights (WorldBounds.h); a line (one per burst) when
  // it does not.
  bool acceptsPlace(int id, const Vox::Vector3DInt32& place);
  // Throws Entities::InvalidEntity when id is not tracked.
  Entities::Movable& get(int id);
  const Entities::Movable& get(int id) const;
  // Null when id is not tracked.
  Entities::Movable* find(int id);
  const Entities::Movable* find(int id) const;
  // An id that is not tracked changes nothing.
  void destroy(int id);
  // The item id is picked up: it is no longer tracked, flies to the
  // collector's place (in 1/32 of a block) for Entities::Item::FlightUpdates
  // updates and leaves on the next. Without a place, or with MaxEntities in
  // flight, it leaves at once. An id that is not tracked, or names no item,
  // changes nothing.
  void collect(int id, const std::optional<Vox::Vector3DInt32>& collector);
  // Once per tick: advances every entity once, in ascending id order, then
  // the items in flight, and ends the bursts of ignored packets that are
  // over.
  void update();

  std::size_t size() const { return m_entities.size(); }
  // Items picked up and still on their way.
  std::size_t flying() const { return m_flights.size(); }
  bool contains(int id) const { return m_entities.count(id) != 0; }

  // Calls show(spawn, entity) for every entity to be shown, tracked or in
  // flight. `spawn` numbers the spawns of the model's life: it tells an
  // entity from a later one under the same id, and stays with an item that
  // flies.
  template <class Show> void forEachShown(Show&& show) const {
    for (const auto& [id, tracked] : m_entities)
      show(tracked.spawn, *tracked.entity);
    for (const Flight& flight : m_flights)
      show(flight.spawn, *flight.item);
  }
  // The spawn number of the entity tracked under id; none when it is not.
  std::optional<std::uint64_t> spawnOf(int id) const;

private:
  struct Tracked {
    std::uint64_t spawn;
    std::unique_ptr<Entities::Movable> entity;
  };
  struct Flight {
    std::uint64_t spawn;
    std::unique_ptr<Entities::Item> item;
  };
  void flyOn();

  std::map<int, Tracked> m_entities;
  std::vector<Flight> m_flights;
  std::uint64_t m_spawns = 0;
  BurstLines m_excessSpawns;
  BurstLines m_outsideWorld;
};

#endif
