#include "session/ClientSession.h"

#include "session/PacketLog.h"

// The player's new lives, the ones the server gives and the ones the player
// asks for, and the slot the hand holds.

// Until the server places the player again, nothing is reported to it: the
// old place means nothing in another world, and the place of a death is not
// where the new life starts.
void ClientSession::handle(const TSPackets::Respawn& packet) {
  logPacket(packet);
  const bool newDimension = packet.dimension != m_dimension;
  m_dimension = packet.dimension;
  m_spawned = false;
  if (m_listener)
    m_listener->respawned(newDimension);
}

void ClientSession::holdSlot(int slot) {
  if (!isConnected())
    return;
  TSPackets::PlayerHoldingChange holding;
  holding.slot = static_cast<short>(slot);
  send(holding);
}

void ClientSession::requestRespawn() {
  if (!isConnected())
    return;
  send(m_loginWorld);
}
