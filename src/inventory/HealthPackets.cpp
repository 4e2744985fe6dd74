/*
 * Routes UpdateHealth packets into Health and logs a death only on the update where dead() turns
 * from false to true.
 */
#include "inventory/HealthPackets.h"

#include "log/Log.h"
#include "session/PacketLog.h"

HealthPackets::HealthPackets(PacketDispatch& dispatch, Health& health)
    : m_health(health), m_routes(dispatch, "health") {
  m_routes.on<TSPackets::UpdateHealth>([this](const TSPackets::UpdateHealth& packet) {
    logPacket(packet);
    const bool wasDead = m_health.dead();
    m_health.update(packet.health, packet.food, Health::Clock::now());
    if (m_health.dead() && !wasDead)
      logInfo() << "the player died";
  });
}
