/*
 * Keeps up to MaxPlayers named players with their ping. Online items add a name or update its
 * ping, offline items remove it, and extra names are dropped with one log line until room opens or
 * clear runs.
 */
#include "session/PlayerList.h"

#include <algorithm>

#include "log/Log.h"

void PlayerList::apply(const TSPackets::PlayerListItem& item) {
  const auto found = std::find_if(m_players.begin(), m_players.end(),
                                  [&](const Player& player) { return player.name == item.playerName; });
  if (!item.online) {
    if (found != m_players.end())
      m_players.erase(found);
    if (m_players.size() < MaxPlayers)
      m_overflowSaid = false;
    return;
  }
  if (found != m_players.end()) {
    found->ping = item.ping;
    return;
  }
  if (m_players.size() >= MaxPlayers) {
    if (!m_overflowSaid)
      logInfo() << "ignored players beyond the " << MaxPlayers << " listed";
    m_overflowSaid = true;
    return;
  }
  m_players.push_back({item.playerName, item.ping});
}

void PlayerList::clear() {
  m_players.clear();
  m_overflowSaid = false;
}
