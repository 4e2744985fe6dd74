#ifndef WORLD_WORLD_PACKETS_H
#define WORLD_WORLD_PACKETS_H

// The world's packets: the chunk and block packets go to the world model
// (ChunkPackets.h) for as long as this lives.

#include "session/PacketDispatch.h"

class WorldModel;

class WorldPackets {
public:
  WorldPackets(PacketDispatch& dispatch, WorldModel& world);

private:
  PacketRoutes m_routes;
};

#endif
