#ifndef INVENTORY_HEALTH_PACKETS_H
#define INVENTORY_HEALTH_PACKETS_H

// The server's UpdateHealth goes to the player's health for as long as this
// lives; a death is said in a line.

#include "inventory/Health.h"
#include "session/PacketDispatch.h"

class HealthPackets {
public:
  HealthPackets(PacketDispatch& dispatch, Health& health);

private:
  Health& m_health;
  PacketRoutes m_routes;
};

#endif
