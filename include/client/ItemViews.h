#ifndef CLIENT_ITEM_VIEWS_H
#define CLIENT_ITEM_VIEWS_H

// How the heads-up display shows a stack of items: its picture and count,
// and its name where the client knows one.

#include <string>

#include "inventory/ItemStack.h"
#include "render/HotbarView.h"

namespace Client {

SlotView slotView(const ItemStack& stack);
// Empty for an empty slot or an item the client does not know.
std::string itemName(const ItemStack& stack);

} // namespace Client

#endif
