#ifndef ENTITY_MANAGER_H
#define ENTITY_MANAGER_H

// The mobs, players and items on the ground of one connection, keyed by the
// server's entity id, each shown by a mesh node that this container creates
// and erases, the players with their names over their heads and what they
// hold in their right hands. Their number has a limit, and entities are
// only placed within the world. Items picked up fly to whoever took them
// and leave.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <boost/ptr_container/ptr_map.hpp>

#include "entities/Entity.h"
#include "entities/Item.h"
#include "entities/Movable.h"
#include "log/BurstLines.h"
#include "vox/Vector.h"

class Shell;
class NameTag;

namespace Ogre {
class Entity;
}

class EntityManager {
public:
  // The most entities tracked at once: many times what a server shows one
  // player (its mobs are capped by the hundred), few enough that every tick
  // moves and every frame draws them all.
  static constexpr std::size_t MaxEntities = 1024;

  explicit EntityManager(Shell& ogre);
  // Erases the nodes of the entities still tracked: none stays behind in
  // the scene.
  ~EntityManager();
  EntityManager(const EntityManager&) = delete;
  EntityManager& operator=(const EntityManager&) = delete;

  // Tracks the entity under id with a new mesh node, unless id is tracked
  // already: then the newcomer is dropped and the tracked entity returned.
  // With MaxEntities tracked a new id is not: null, and a line (one per
  // burst of them).
  Entities::Movable* spawn(int id, std::unique_ptr<Entities::Movable> entity);
  // Whether the server's place for entity id, in 1/32 of a block, lies
  // within the world's heights (WorldBounds.h); a line (one per burst) when
  // it does not.
  bool acceptsPlace(int id, const Vox::Vector3DInt32& place);
  // Throws Entities::InvalidEntity when id is not tracked.
  Entities::Movable& get(int id);
  void destroy(int id);
  // Shows the item in the hand of player id (entry 0 of its equipment) in
  // place of the one shown before; nothing for an entity that is no player.
  // Throws Entities::InvalidEntity when id is not tracked.
  void showHeldItem(int id);
  // The item id is picked up: it is no longer tracked, flies to the
  // collector's place (in 1/32 of a block) for Entities::Item::FlightUpdates
  // updates and leaves the scene on the next. Without a place, or with
  // MaxEntities in flight, it leaves at once. An id that is not tracked, or
  // names no item, changes nothing.
  void collect(int id, const std::optional<Vox::Vector3DInt32>& collector);
  // Once per tick: advances every entity once, in ascending id order, then
  // the items in flight, and ends the bursts of ignored packets that are
  // over.
  void update();

  std::size_t size() const { return m_entities.size(); }
  // Items picked up and still on their way.
  std::size_t flying() const { return m_flights.size(); }
  bool contains(int id) const { return m_entities.find(id) != m_entities.end(); }

private:
  void eraseNode(int id, Entities::Renderable& entity);
  void eraseMesh(Entities::Renderable& entity);
  void addNameTag(int id, const Entities::Movable& entity);
  void dressItem(const Entities::Movable& entity);
  void dropHeldItem(int id);
  void flyOn();

  boost::ptr_map<int, Entities::Entity> m_entities;
  std::vector<std::unique_ptr<Entities::Item>> m_flights;
  // The names over the players' heads, by entity id.
  std::map<int, std::unique_ptr<NameTag>> m_nameTags;
  // The items in the players' hands, by entity id; the scene manager owns
  // them, each hangs from its player's hand.
  std::map<int, Ogre::Entity*> m_heldItems;
  Shell& m_ogre;
  BurstLines m_excessSpawns;
  BurstLines m_outsideWorld;
};

#endif
