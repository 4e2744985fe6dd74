#ifndef SESSION_PLAYER_LIST_PACKETS_H
#define SESSION_PLAYER_LIST_PACKETS_H

// The server's PlayerListItem goes to the list of its players for as long
// as this lives.

#include "session/PacketDispatch.h"
#include "session/PlayerList.h"

class PlayerListPackets {
public:
  PlayerListPackets(PacketDispatch& dispatch, PlayerList& players);

private:
  PacketRoutes m_routes;
};

#endif
