/*
 * Builds the server's inventory, cursor, health and transaction packets. Every single-slot packet
 * goes through setSlot, with either the player's window or the cursor's window and slot.
 */
#include "server/ItemPackets.h"

#include "protocol/TSPackets.h"
#include "server/ServerPackets.h"

namespace Server {

namespace {

constexpr signed char PlayerWindow = 0;
constexpr signed char CursorWindow = -1;
constexpr short CursorSlot = -1;

std::string setSlot(signed char windowId, short slot, const ItemStack& stack) {
  TSPackets::SetSlot packet;
  packet.windowId = windowId;
  packet.slot = slot;
  // An empty stack goes out as item id -1 with zeros, and the writer then sends no count or damage
  // for it.
  packet.itemId = stack.empty() ? -1 : stack.itemId;
  packet.itemCount = stack.empty() ? 0 : stack.count;
  packet.damage = stack.empty() ? 0 : stack.damage;
  return ServerPackets::bytes(packet);
}

} // namespace

std::string windowItemsPacket(const PlayerItems& items) {
  TSPackets::WindowItems packet;
  packet.windowId = PlayerWindow;
  for (const ItemStack& stack : items.slots()) {
    packet.itemIds.push_back(stack.empty() ? -1 : stack.itemId);
    packet.itemCounts.push_back(stack.empty() ? 0 : stack.count);
    packet.damages.push_back(stack.empty() ? 0 : stack.damage);
  }
  // The count is the number of slots, narrowed to short.
  packet.count = static_cast<short>(packet.itemIds.size());
  return ServerPackets::bytes(packet);
}

std::string slotPacket(int slot, const ItemStack& stack) {
  return setSlot(PlayerWindow, static_cast<short>(slot), stack);
}

std::string cursorPacket(const ItemStack& stack) {
  // Window -1 with slot -1 addresses the item held on the cursor rather than a slot.
  return setSlot(CursorWindow, CursorSlot, stack);
}

std::string healthPacket(int health) {
  TSPackets::UpdateHealth packet;
  packet.health = static_cast<short>(health);
  // Only health comes from the caller; food and saturation are always sent full.
  packet.food = FullFood;
  packet.saturation = FullSaturation;
  return ServerPackets::bytes(packet);
}

std::string transactionPacket(int windowId, short action, bool accepted) {
  TSPackets::Transaction packet;
  packet.windowId = static_cast<signed char>(windowId);
  packet.actionNumber = action;
  packet.accepted = accepted;
  return ServerPackets::bytes(packet);
}

} // namespace Server
