/*
 * Routes the four chunk packet types under the "world" routes, handing each packet with the world
 * to ChunkPackets::apply.
 */
#include "world/WorldPackets.h"

#include "world/ChunkPackets.h"

namespace {

template <class Packet> void applyTo(PacketRoutes& routes, WorldModel& world) {
  routes.on<Packet>([&world](const Packet& packet) { ChunkPackets::apply(world, packet); });
}

} // namespace

WorldPackets::WorldPackets(PacketDispatch& dispatch, WorldModel& world)
    : m_routes(dispatch, "world") {
  applyTo<TSPackets::Prechunk>(m_routes, world);
  applyTo<TSPackets::MapChunk>(m_routes, world);
  applyTo<TSPackets::MultiBlockChange>(m_routes, world);
  applyTo<TSPackets::BlockChange>(m_routes, world);
}
