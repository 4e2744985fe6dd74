/*
 * Turns the server's window packets into changes to the shared Inventory. Each handler logs the
 * packet, hands its data to one Inventory method and logs a note when the Inventory declines it.
 * Only a refused Transaction also sends something back, through the PacketSender. The handlers
 * keep no state of their own, so they may arrive in any order the server sends them.
 */
#include "inventory/InventoryPackets.h"

#include "log/Log.h"
#include "session/PacketLog.h"

InventoryPackets::InventoryPackets(PacketDispatch& dispatch, Inventory& inventory,
                                   PacketSender& server)
    : m_inventory(inventory), m_server(server), m_routes(dispatch, "inventory") {
  // Each handleHere call routes one packet type, through the dispatch registered under
  // "inventory", to the matching handle overload below.
  handleHere<TSPackets::WindowItems>();
  handleHere<TSPackets::SetSlot>();
  handleHere<TSPackets::OpenWindow>();
  handleHere<TSPackets::CloseWindow>();
  handleHere<TSPackets::UpdateProgressBar>();
  handleHere<TSPackets::Transaction>();
}

void InventoryPackets::handle(const TSPackets::WindowItems& packet) {
  logPacket(packet);
  std::vector<ItemStack> stacks;
  stacks.reserve(packet.itemIds.size());
  // The loop is bounded by itemIds, so itemCounts and damages must be at least as long.
  for (std::size_t i = 0; i < packet.itemIds.size(); ++i)
    stacks.push_back(
        ItemStack::fromWire(packet.itemIds[i], packet.itemCounts[i], packet.damages[i]));
  // A false answer means the window is not open, and nothing is stored. After a stored list,
  // dropped() counts the entries that had no slot to go into.
  if (!m_inventory.setItems(packet.windowId, stacks))
    logInfo() << "ignored window items for window " << int(packet.windowId)
              << ", which is not open";
  else if (m_inventory.dropped() > 0)
    logInfo() << "ignored " << m_inventory.dropped() << " window items beyond the slots of window "
              << int(packet.windowId);
}

// An empty slot's count and damage are not on the wire.
void InventoryPackets::handle(const TSPackets::SetSlot& packet) {
  logPacket(packet);
  // A negative item id marks an empty slot, so count and damage are not read. It becomes a default
  // ItemStack.
  const ItemStack stack = packet.itemId < 0
                              ? ItemStack{}
                              : ItemStack::fromWire(packet.itemId, packet.itemCount, packet.damage);
  // A false answer means the slot is outside the window, or the window is not open.
  if (!m_inventory.setSlot(packet.windowId, packet.slot, stack))
    logInfo() << "ignored slot " << packet.slot << " of window " << int(packet.windowId)
              << ", which the window does not have";
}

void InventoryPackets::handle(const TSPackets::OpenWindow& packet) {
  logPacket(packet);
  // The Inventory checks the id and slot count; a false answer leaves the currently open window as
  // it was.
  if (!m_inventory.open(packet.windowId, static_cast<std::uint8_t>(packet.inventoryType),
                        packet.title, packet.slotCount))
    logInfo() << "ignored window " << int(packet.windowId) << " with " << int(packet.slotCount)
              << " slots";
}

// Only the window that is open closes; the cursor's stack goes back to the
// server with it.
void InventoryPackets::handle(const TSPackets::CloseWindow& packet) {
  logPacket(packet);
  // A close for any window other than the open one, or when none is open, is ignored.
  const std::optional<Inventory::OpenWindow>& open = m_inventory.openWindow();
  if (open && open->id == packet.windowId)
    m_inventory.closeWindow();
}

void InventoryPackets::handle(const TSPackets::UpdateProgressBar& packet) {
  logPacket(packet);
  // A false answer means the window named is not the one open.
  if (!m_inventory.setProgress(packet.windowId, packet.progressBar, packet.value))
    logInfo() << "ignored progress bar " << packet.progressBar << " of window "
              << int(packet.windowId) << ", which is not open";
}

// A server that refuses a click takes no more clicks in the window until
// the client has owned to the refusal with the same action number.
void InventoryPackets::handle(const TSPackets::Transaction& packet) {
  logPacket(packet);
  // The owning-up is an echo of the refused packet with accepted set, so it carries the same
  // window and action number. It is sent before the answer is recorded.
  if (!packet.accepted) {
    TSPackets::Transaction apology = packet;
    apology.accepted = true;
    m_server.send(apology);
  }
  // A false answer means the window waits for no click answer. The refusal note is logged only
  // when the answer matched a pending click.
  if (!m_inventory.answer(packet.windowId, packet.actionNumber, packet.accepted))
    logInfo() << "ignored the answer to click " << packet.actionNumber << " in window "
              << int(packet.windowId) << ", which waits for none";
  else if (!packet.accepted)
    logInfo() << "the server refused click " << packet.actionNumber << " in window "
              << int(packet.windowId);
}
