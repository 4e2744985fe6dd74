#ifndef ENTITIES_ENTITY_PACKETS_H
#define ENTITIES_ENTITY_PACKETS_H

// The entity packets go to the entities' model for as long as this lives:
// spawns of mobs, players and items on the ground, their moves, looks,
// velocities and equipment, the items picked up, and the destroys. Spawns
// and teleports outside the world's heights, and spawns beyond the model's
// limit, are ignored with a line; packets about an entity that is not
// tracked (it was never spawned, or is gone already) change nothing.

#include <cstdint>
#include <memory>

#include "entities/EntityModel.h"
#include "session/PacketDispatch.h"

class ClientSession;
class Player;

class EntityPackets {
public:
  // Items that `player` (the session's player entity) picks up fly to them.
  EntityPackets(PacketDispatch& dispatch, EntityModel& entities, const ClientSession& session,
                const Player& player);

private:
  void handle(const TSPackets::MobSpawn& packet);
  void handle(const TSPackets::NamedEntitySpawn& packet);
  void handle(const TSPackets::EntityEquipment& packet);
  void handle(const TSPackets::DestroyEntity& packet);
  void handle(const TSPackets::EntityRelativeMove& packet);
  void handle(const TSPackets::EntityLookAndMove& packet);
  void handle(const TSPackets::EntityLook& packet);
  void handle(const TSPackets::EntityTeleport& packet);
  void handle(const TSPackets::EntityVelocity& packet);
  void handle(const TSPackets::PickupSpawn& packet);
  void handle(const TSPackets::CollectItem& packet);
  template <class Packet> void handleHere() {
    m_routes.on<Packet>([this](const Packet& packet) { handle(packet); });
  }
  // The entity with the id; null when it is not tracked.
  Entities::Movable* tracked(int entityId);

  EntityModel& m_entities;
  const ClientSession& m_session;
  const Player& m_player;
  PacketRoutes m_routes;
};

#endif
