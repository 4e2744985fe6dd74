/*
 * Keeps the tracked entities by server id, each paired with a spawn number that rises with every
 * accepted spawn, and caps their count at MaxEntities. Spawns beyond the cap and places outside
 * the world bounds are refused, and each refusal is reported through one of two reporters; update
 * ends both after every entity has moved. A collected item leaves the map, and when it has a
 * collector it moves into a flight list, keeping its spawn number and updating until it has
 * arrived. find returns null for an unknown id, while get throws InvalidEntity.
 */
#include "entities/EntityModel.h"

#include <sstream>
#include <string>
#include <utility>

#include "entities/InvalidEntity.h"
#include "world/WorldBounds.h"

namespace {

// Built once, since both reporters' messages share this suffix.
const std::string BeyondCount =
    "beyond the " + std::to_string(EntityModel::MaxEntities) + " tracked";

// Entity positions are in 1/32 of a block.
double blocks(std::int32_t position) { return position / 32.0; }

} // namespace

EntityModel::EntityModel()
    : m_excessSpawns("ignored", "entity spawns " + BeyondCount),
      m_outsideWorld("ignored", "entity places outside the world") {}

// A duplicate id keeps the entity already tracked; the new one is destroyed when its unique_ptr
// goes out of scope.
Entities::Movable* EntityModel::spawn(int id, std::unique_ptr<Entities::Movable> entity) {
  if (Entities::Movable* tracked = find(id))
    return tracked;
  // A refused spawn returns null, so callers must check before placing.
  if (size() >= MaxEntities) {
    m_excessSpawns.note(
        [&] { return "ignored spawn of entity " + std::to_string(id) + " " + BeyondCount; });
    return nullptr;
  }
  // The pointer is taken before the move, because the unique_ptr is empty afterwards.
  Entities::Movable* spawned = entity.get();
  // Pre-incrementing gives a respawned id a fresh spawn number, so views keyed by spawn number
  // build a new figure for it.
  m_entities.emplace(id, Tracked{++m_spawns, std::move(entity)});
  return spawned;
}

// Positions are converted to blocks before the check: x = 64 gives 2.0.
bool EntityModel::acceptsPlace(int id, const Vox::Vector3DInt32& place) {
  if (WorldBounds::contains(blocks(place.x), blocks(place.y), blocks(place.z)))
    return true;
  m_outsideWorld.note([&] {
    std::ostringstream line;
    line << "ignored entity " << id << " placed outside the world at " << blocks(place.x) << ", "
         << blocks(place.y) << ", " << blocks(place.z);
    return line.str();
  });
  return false;
}

Entities::Movable& EntityModel::get(int id) {
  if (Entities::Movable* tracked = find(id))
    return *tracked;
  throw Entities::InvalidEntity();
}

const Entities::Movable& EntityModel::get(int id) const {
  if (const Entities::Movable* tracked = find(id))
    return *tracked;
  throw Entities::InvalidEntity();
}

Entities::Movable* EntityModel::find(int id) {
  const auto found = m_entities.find(id);
  return found == m_entities.end() ? nullptr : found->second.entity.get();
}

const Entities::Movable* EntityModel::find(int id) const {
  const auto found = m_entities.find(id);
  return found == m_entities.end() ? nullptr : found->second.entity.get();
}

std::optional<std::uint64_t> EntityModel::spawnOf(int id) const {
  const auto found = m_entities.find(id);
  if (found == m_entities.end())
    return std::nullopt;
  return found->second.spawn;
}

void EntityModel::destroy(int id) { m_entities.erase(id); }

void EntityModel::collect(int id, const std::optional<Vox::Vector3DInt32>& collector) {
  const auto found = m_entities.find(id);
  if (found == m_entities.end())
    return;
  // Only items can be collected; any other entity stays tracked untouched.
  auto* item = dynamic_cast<Entities::Item*>(found->second.entity.get());
  if (!item)
    return;
  // Without a collector, or once the flight list is full, the item is simply erased and destroyed
  // with its map entry.
  if (collector && m_flights.size() < MaxEntities) {
    item->flyTo(*collector);
    // The flight's place first: the item changes owner only once nothing
    // can fail.
    m_flights.push_back(Flight{found->second.spawn, nullptr});
    m_flights.back().item.reset(item);
    found->second.entity.release();
  }
  m_entities.erase(found);
}

// Tracked entities move first, then the flying items, and only then are the reporters ended for
// this update.
void EntityModel::update() {
  for (auto& entry : m_entities)
    entry.second.entity->update();
  flyOn();
  m_excessSpawns.end();
  m_outsideWorld.end();
}

// An item leaves on the update after it has arrived: it is drawn where it
// was taken until then.
void EntityModel::flyOn() {
  for (auto flight = m_flights.begin(); flight != m_flights.end();) {
    if (flight->item->arrived()) {
      // erase returns the next flight, so the iterator is not advanced here.
      flight = m_flights.erase(flight);
    } else {
      flight->item->update();
      ++flight;
    }
  }
}
