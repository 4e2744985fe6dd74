/*
 * Keeps a herd of mobs wandering around a home block and turns each step of the herd into the
 * packets that show it. Positions are fixed-point, in 1/32 block, and are placed on the terrain
 * surface through onSurface. The random engine drives every choice, from a mob's starting spot to
 * what it does in each step. spawnPackets describes every alive mob at once, and step advances
 * each mob once and returns that step's packets in order.
 */
#include "server/MobHerd.h"

#include <cstdlib>

#include "protocol/TSPackets.h"
#include "server/ServerPackets.h"

namespace Server {

namespace {

constexpr int ColumnHeight = 128;
constexpr int FixedPerBlock = 32;
// How far from home a mob may wander, in blocks.
constexpr int RoamRadius = 24;
// Steps a destroyed mob stays away.
constexpr int RespawnDelay = 8;
// The longest walk of one step, in 1/32 block.
constexpr int MaxStride = 24;

int floorDiv(int value, int divisor) {
  // Rounds toward negative infinity, unlike /, so block -1 holds fixed -32..-1: -1 gives -1 and
  // -33 gives -2.
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

} // namespace

int surfaceY(const Terrain::TerrainGenerator& terrain, std::int32_t x, std::int32_t z) {
  // Scans down from the top of the 128-high column; the result is one above the highest block that
  // is not air, or 0 when the whole column is air.
  for (int y = ColumnHeight - 1; y >= 0; --y)
    if (terrain.block(x, y, z) != Terrain::Air)
      return y + 1;
  return 0;
}

MobHerd::MobHerd(const Terrain::TerrainGenerator& terrain, std::int64_t seed, int count,
                 int homeX, int homeZ, int firstEntityId)
    : m_terrain(terrain), m_random(static_cast<std::uint64_t>(seed) ^ 0x6d6f6273ull),
      m_homeX(homeX), m_homeZ(homeZ), m_nextEntityId(firstEntityId) {
  const int types = static_cast<int>(sizeof(MobTypes) / sizeof(MobTypes[0]));
  for (int i = 0; i < count; ++i) {
    Mob mob;
    mob.entityId = m_nextEntityId++;
    // Types are dealt in turn from MobTypes, so no type has more than one mob more than another.
    mob.type = MobTypes[i % types];
    mob.position = randomSpot();
    mob.yaw = static_cast<signed char>(randomInt(-128, 127));
    m_mobs.push_back(mob);
  }
}

int MobHerd::randomInt(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(m_random);
}

FixedPosition MobHerd::onSurface(int fixedX, int fixedZ) const {
  const int y = surfaceY(m_terrain, floorDiv(fixedX, FixedPerBlock), floorDiv(fixedZ, FixedPerBlock));
  return {fixedX, y * FixedPerBlock, fixedZ};
}

FixedPosition MobHerd::randomSpot() {
  // A whole-block offset of up to RoamRadius each way, placed at the block's centre: home 10 and a
  // draw of -3 give 7*32+16 = 240.
  const int x = (m_homeX + randomInt(-RoamRadius, RoamRadius)) * FixedPerBlock + FixedPerBlock / 2;
  const int z = (m_homeZ + randomInt(-RoamRadius, RoamRadius)) * FixedPerBlock + FixedPerBlock / 2;
  return onSurface(x, z);
}

std::string MobHerd::spawnPacket(const Mob& mob) const {
  TSPackets::MobSpawn spawn;
  spawn.entityId = mob.entityId;
  spawn.mobType = mob.type;
  spawn.x = mob.position.x;
  spawn.y = mob.position.y;
  spawn.z = mob.position.z;
  spawn.yaw = mob.yaw;
  spawn.pitch = mob.pitch;
  // One byte entry (index 0, the entity's flags, all clear), then the end.
  spawn.metadata = {0x00, 0x00, 0x7F};
  return ServerPackets::bytes(spawn);
}

std::vector<std::string> MobHerd::spawnPackets() const {
  std::vector<std::string> packets;
  for (const Mob& mob : m_mobs)
    if (mob.alive)
      packets.push_back(spawnPacket(mob));
  return packets;
}

void MobHerd::walk(Mob& mob, bool turn, std::vector<std::string>& packets) {
  int dx = randomInt(-MaxStride, MaxStride);
  int dz = randomInt(-MaxStride, MaxStride);
  // Head back home from the edge of the roaming square.
  const int homeX = m_homeX * FixedPerBlock;
  const int homeZ = m_homeZ * FixedPerBlock;
  // A step that would leave the square is turned toward home with its length kept: at 24*32 east
  // of home, dx 10 becomes -10. Home here is the block's corner, not its centre.
  if (std::abs(mob.position.x + dx - homeX) > RoamRadius * FixedPerBlock)
    dx = mob.position.x > homeX ? -std::abs(dx) : std::abs(dx);
  if (std::abs(mob.position.z + dz - homeZ) > RoamRadius * FixedPerBlock)
    dz = mob.position.z > homeZ ? -std::abs(dz) : std::abs(dz);
  const FixedPosition target = onSurface(mob.position.x + dx, mob.position.z + dz);

  TSPackets::EntityVelocity velocity;
  velocity.entityId = mob.entityId;
  // Velocity in 1/8000 block per tick; a step lasts five ticks.
  velocity.velocityX = static_cast<short>(dx * 8000 / (FixedPerBlock * 5));
  velocity.velocityY = 0;
  // dx 24 gives 24*8000/160 = 1200, well inside a short.
  velocity.velocityZ = static_cast<short>(dz * 8000 / (FixedPerBlock * 5));
  packets.push_back(ServerPackets::bytes(velocity));

  // A turning step sends the new yaw with the move. Otherwise a relative move is used when the
  // height change fits one signed byte; x and z always fit, being at most MaxStride.
  if (turn) {
    mob.yaw = static_cast<signed char>(randomInt(-128, 127));
    packets.push_back(movePacket(mob.entityId, mob.position, target, mob.yaw, mob.pitch));
  } else if (std::abs(target.y - mob.position.y) <= 127) {
    TSPackets::EntityRelativeMove move;
    move.entityId = mob.entityId;
    move.dx = static_cast<signed char>(target.x - mob.position.x);
    move.dy = static_cast<signed char>(target.y - mob.position.y);
    move.dz = static_cast<signed char>(target.z - mob.position.z);
    packets.push_back(ServerPackets::bytes(move));
  } else {
    packets.push_back(movePacket(mob.entityId, mob.position, target, mob.yaw, mob.pitch));
  }
  // Stored after the packets, so that they were built from the old position.
  mob.position = target;
}

void MobHerd::stepMob(Mob& mob, std::vector<std::string>& packets) {
  if (!mob.alive) {
    // A destroyed mob counts its delay down one per step and comes back on the eighth step after
    // it was destroyed, under a fresh entity id and at a new random spot.
    if (--mob.respawnIn > 0)
      return;
    mob.alive = true;
    mob.entityId = m_nextEntityId++;
    mob.position = randomSpot();
    packets.push_back(spawnPacket(mob));
    return;
  }
  // Roll buckets: 40% walk, 20% walk and turn, 20% look around, 3% teleport, 2% destroy, and the
  // other 15% nothing.
  const int roll = randomInt(0, 99);
  if (roll < 40) {
    walk(mob, false, packets);
  } else if (roll < 60) {
    walk(mob, true, packets);
  } else if (roll < 80) {
    mob.yaw = static_cast<signed char>(randomInt(-128, 127));
    mob.pitch = static_cast<signed char>(randomInt(-32, 32));
    TSPackets::EntityLook look;
    look.entityId = mob.entityId;
    look.yaw = mob.yaw;
    look.pitch = mob.pitch;
    packets.push_back(ServerPackets::bytes(look));
  } else if (roll < 83) {
    const FixedPosition target = randomSpot();
    TSPackets::EntityTeleport teleport;
    teleport.entityId = mob.entityId;
    teleport.x = target.x;
    teleport.y = target.y;
    teleport.z = target.z;
    teleport.yaw = mob.yaw;
    teleport.pitch = mob.pitch;
    packets.push_back(ServerPackets::bytes(teleport));
    // The teleport jumps anywhere in the roaming square and keeps the current look.
    mob.position = target;
  } else if (roll < 85) {
    TSPackets::DestroyEntity destroy;
    destroy.entityId = mob.entityId;
    packets.push_back(ServerPackets::bytes(destroy));
    mob.alive = false;
    mob.respawnIn = RespawnDelay;
  }
}

// Packets follow the herd's order, so each mob's packets stay together.
std::vector<std::string> MobHerd::step() {
  std::vector<std::string> packets;
  for (Mob& mob : m_mobs)
    stepMob(mob, packets);
  return packets;
}

} // namespace Server
