/*
 * Sends every PlayerListItem, under the owner name "players", to PlayerList::apply; the PlayerList
 * is captured by reference.
 */
#include "session/PlayerListPackets.h"

PlayerListPackets::PlayerListPackets(PacketDispatch& dispatch, PlayerList& players)
    : m_routes(dispatch, "players") {
  m_routes.on<TSPackets::PlayerListItem>(
      [&players](const TSPackets::PlayerListItem& item) { players.apply(item); });
}
