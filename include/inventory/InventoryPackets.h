#ifndef INVENTORY_INVENTORY_PACKETS_H
#define INVENTORY_INVENTORY_PACKETS_H

// The packets of the player's items and windows go to the inventory for as
// long as this lives: WindowItems, SetSlot, OpenWindow, CloseWindow,
// UpdateProgressBar and the server's answers to clicks (Transaction). Each
// is logged; what the inventory cannot take is said in a line.

#include "inventory/Inventory.h"
#include "session/PacketDispatch.h"
#include "session/PacketSender.h"

class InventoryPackets {
public:
  // `server` takes the client's answers.
  InventoryPackets(PacketDispatch& dispatch, Inventory& inventory, PacketSender& server);

private:
  void handle(const TSPackets::WindowItems& packet);
  void handle(const TSPackets::SetSlot& packet);
  void handle(const TSPackets::OpenWindow& packet);
  void handle(const TSPackets::CloseWindow& packet);
  void handle(const TSPackets::UpdateProgressBar& packet);
  void handle(const TSPackets::Transaction& packet);
  template <class Packet> void handleHere() {
    m_routes.on<Packet>([this](const Packet& packet) { handle(packet); });
  }

  Inventory& m_inventory;
  PacketSender& m_server;
  PacketRoutes m_routes;
};

#endif
