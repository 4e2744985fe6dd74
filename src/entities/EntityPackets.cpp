#include "entities/EntityPackets.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "entities/Item.h"
#include "entities/Mob.h"
#include "entities/Named.h"
#include "player/Player.h"
#include "session/ClientSession.h"
#include "session/PacketLog.h"

namespace {

void turn(Entities::Movable& entity, signed char yaw, signed char pitch) {
  entity.m_yaw = yaw;
  entity.m_pitch = pitch;
}

// A spawn: the entity is there at once, with no motion drawn from the
// origin it was made at.
void place(Entities::Movable& entity, int x, int y, int z, signed char yaw, signed char pitch) {
  entity.jumpTo(Vox::Vector3DInt32(x, y, z), yaw, pitch);
}

// Servers also teleport entities a short way, to correct the drift of the
// relative moves: the next tick's track draws that as motion, and a long
// way as a jump (Track.h).
void teleport(Entities::Movable& entity, int x, int y, int z, signed char yaw,
              signed char pitch) {
  entity.m_position = Vox::Vector3DInt32(x, y, z);
  turn(entity, yaw, pitch);
}

// Wraps like the entity's own motion, whatever positions the server sends.
std::int32_t wrappingAdd(std::int32_t position, std::int32_t delta) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(position) +
                                   static_cast<std::uint32_t>(delta));
}

void moveBy(Entities::Movable& entity, signed char dx, signed char dy, signed char dz) {
  Vox::Vector3DInt32& p = entity.m_position;
  p = Vox::Vector3DInt32(wrappingAdd(p.x, dx), wrappingAdd(p.y, dy), wrappingAdd(p.z, dz));
}

// Items picked up fly to the middle of the collector's body, in 1/32 of a
// block above its feet.
const std::int32_t CollectHeight = 24;

// The player's feet in 1/32 of a block; the player stays within the world,
// far inside the range.
Vox::Vector3DInt32 positionUnits(const Vox::Vector3DDouble& blocks) {
  return Vox::Vector3DInt32(static_cast<std::int32_t>(std::floor(blocks.x * 32)),
                            static_cast<std::int32_t>(std::floor(blocks.y * 32)),
                            static_cast<std::int32_t>(std::floor(blocks.z * 32)));
}

Vox::Vector3DInt32 raised(const Vox::Vector3DInt32& feet) {
  return Vox::Vector3DInt32(feet.x, wrappingAdd(feet.y, CollectHeight), feet.z);
}

} // namespace

EntityPackets::EntityPackets(PacketDispatch& dispatch, EntityModel& entities,
                             const ClientSession& session, const Player& player)
    : m_entities(entities), m_session(session), m_player(player), m_routes(dispatch, "entities") {
  handleHere<TSPackets::MobSpawn>();
  handleHere<TSPackets::NamedEntitySpawn>();
  handleHere<TSPackets::DestroyEntity>();
  handleHere<TSPackets::EntityRelativeMove>();
  handleHere<TSPackets::EntityLookAndMove>();
  handleHere<TSPackets::EntityLook>();
  handleHere<TSPackets::EntityTeleport>();
  handleHere<TSPackets::EntityVelocity>();
  handleHere<TSPackets::PickupSpawn>();
  handleHere<TSPackets::CollectItem>();
  handleHere<TSPackets::EntityEquipment>();
}

void EntityPackets::handle(const TSPackets::MobSpawn& packet) {
  if (!m_entities.acceptsPlace(packet.entityId, {packet.x, packet.y, packet.z}))
    return;
  auto spawned = std::make_unique<Entities::Mob>(packet.mobType);
  if (Entities::Movable* mob = m_entities.spawn(packet.entityId, std::move(spawned)))
    place(*mob, packet.x, packet.y, packet.z, packet.yaw, packet.pitch);
}

void EntityPackets::handle(const TSPackets::NamedEntitySpawn& packet) {
  if (!m_entities.acceptsPlace(packet.entityId, {packet.x, packet.y, packet.z}))
    return;
  Entities::Movable* tracked =
      m_entities.spawn(packet.entityId, std::make_unique<Entities::Named>(packet.name));
  if (!tracked)
    return;
  place(*tracked, packet.x, packet.y, packet.z, packet.yaw, packet.pitch);
  if (auto* player = dynamic_cast<Entities::Named*>(tracked)) {
    player->m_equipmentItems[0] = packet.currentItem;
    player->m_equipmentDamages[0] = 0;
  }
}

// Players keep what they wear and hold. A slot beyond the five a player
// has, or an entity that is no player, changes nothing.
void EntityPackets::handle(const TSPackets::EntityEquipment& packet) {
  logPacket(packet);
  auto* player = dynamic_cast<Entities::Named*>(tracked(packet.entityId));
  if (!player || packet.slot < 0 ||
      static_cast<std::size_t>(packet.slot) >= player->m_equipmentItems.size())
    return;
  player->m_equipmentItems[packet.slot] = packet.itemId;
  player->m_equipmentDamages[packet.slot] = packet.damage;
}

void EntityPackets::handle(const TSPackets::DestroyEntity& packet) {
  m_entities.destroy(packet.entityId);
}

void EntityPackets::handle(const TSPackets::EntityRelativeMove& packet) {
  if (Entities::Movable* entity = tracked(packet.entityId))
    moveBy(*entity, packet.dx, packet.dy, packet.dz);
}

void EntityPackets::handle(const TSPackets::EntityLookAndMove& packet) {
  if (Entities::Movable* entity = tracked(packet.entityId)) {
    turn(*entity, packet.yaw, packet.pitch);
    moveBy(*entity, packet.dx, packet.dy, packet.dz);
  }
}

void EntityPackets::handle(const TSPackets::EntityLook& packet) {
  if (Entities::Movable* entity = tracked(packet.entityId))
    turn(*entity, packet.yaw, packet.pitch);
}

void EntityPackets::handle(const TSPackets::EntityTeleport& packet) {
  Entities::Movable* entity = tracked(packet.entityId);
  if (entity && m_entities.acceptsPlace(packet.entityId, {packet.x, packet.y, packet.z}))
    teleport(*entity, packet.x, packet.y, packet.z, packet.yaw, packet.pitch);
}

void EntityPackets::handle(const TSPackets::EntityVelocity& packet) {
  if (Entities::Movable* entity = tracked(packet.entityId)) {
    entity->m_velocity = Vox::Vector3DInt32(packet.velocityX, packet.velocityY, packet.velocityZ);
    entity->m_remainder = Vox::Vector3DInt32();
  }
}

Entities::Movable* EntityPackets::tracked(int entityId) { return m_entities.find(entityId); }

void EntityPackets::handle(const TSPackets::PickupSpawn& packet) {
  if (!m_entities.acceptsPlace(packet.entityId, {packet.x, packet.y, packet.z}))
    return;
  auto item = std::make_unique<Entities::Item>(packet.itemId, packet.count, packet.damage);
  if (Entities::Movable* tracked = m_entities.spawn(packet.entityId, std::move(item)))
    place(*tracked, packet.x, packet.y, packet.z, packet.rotation, packet.pitch);
}

// The item flies to whoever took it: the player, or an entity tracked here.
// A collector that is neither takes it away at once; an item that is not
// tracked changes nothing.
void EntityPackets::handle(const TSPackets::CollectItem& packet) {
  logPacket(packet);
  std::optional<Vox::Vector3DInt32> collector;
  if (packet.collectorEntityId == m_session.playerEntityId())
    collector = raised(positionUnits(m_player.feet()));
  else if (const Entities::Movable* entity = tracked(packet.collectorEntityId))
    collector = raised(entity->m_position);
  m_entities.collect(packet.collectedEntityId, collector);
}
