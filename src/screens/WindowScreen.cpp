#include "screens/WindowScreen.h"

#include <algorithm>

#include "client/GameClient.h"
#include "client/ItemViews.h"
#include "render/LocaleText.h"
#include "text/ChatText.h"

namespace {

// A furnace cooks an item in 200 ticks; UpdateProgressBar's bar 0 counts
// them.
constexpr float CookingTicks = 200;
constexpr int CookingBar = 0;
constexpr int FuelBar = 1;
constexpr std::size_t MaxTitleBytes = 64;

WindowKind kindOf(const std::optional<Inventory::OpenWindow>& window) {
  if (!window)
    return WindowKind::Player;
  switch (static_cast<Inventory::WindowType>(window->type)) {
  case Inventory::WindowType::Workbench:
    return WindowKind::Workbench;
  case Inventory::WindowType::Furnace:
    return WindowKind::Furnace;
  case Inventory::WindowType::Dispenser:
    return WindowKind::Dispenser;
  default:
    return WindowKind::Chest;
  }
}

std::string titleOf(const std::optional<Inventory::OpenWindow>& window) {
  if (!window)
    return "Inventory";
  if (!window->title.empty())
    return utf8Prefix(withoutColourCodes(localeToUtf8(window->title)), MaxTitleBytes);
  static const char* const names[] = {"Chest", "Crafting", "Furnace", "Dispenser"};
  return window->type < 4 ? names[window->type] : "Chest";
}

int bar(const Inventory::OpenWindow& window, int index) {
  return static_cast<std::size_t>(index) < window.progress.size()
             ? window.progress[static_cast<std::size_t>(index)]
             : 0;
}

WindowLayout layoutOf(const Inventory& inventory, ImVec2 display) {
  const std::optional<Inventory::OpenWindow>& window = inventory.openWindow();
  return layoutWindow(kindOf(window), window ? window->ownSlots : Inventory::PlayerSlots, display);
}

TSPackets::WindowClick clickPacket(const Inventory::Click& click) {
  TSPackets::WindowClick packet;
  packet.windowId = static_cast<signed char>(click.windowId);
  packet.slot = static_cast<short>(click.slot);
  packet.rightClick = click.rightButton;
  packet.actionNumber = click.action;
  packet.shift = false;
  packet.itemId = click.item.empty() ? -1 : click.item.itemId;
  packet.itemCount = click.item.count;
  packet.damage = click.item.damage;
  return packet;
}

} // namespace

// Escape and the inventory's key close the window; the hotbar's keys still
// choose the held slot. Every other key but those that work everywhere
// stays with the window.
bool WindowScreen::keyPressed(const OIS::KeyEvent& event) {
  const Client::KeyBindings& keys = m_client.settings().keys;
  if (keys.inventory == event.key || event.key == OIS::KC_ESCAPE) {
    close(true);
    return true;
  }
  for (std::size_t slot = 0; slot < keys.hotbar.size(); ++slot)
    if (keys.hotbar[slot] == event.key && m_client.play()) {
      m_client.play()->holdSlot(static_cast<int>(slot));
      return true;
    }
  return false;
}

// The server takes back the stack left on the cursor.
void WindowScreen::close(bool tellServer) {
  Play* play = m_client.play();
  if (!play)
    return;
  if (tellServer && m_client.connected()) {
    TSPackets::CloseWindow close;
    close.windowId = static_cast<signed char>(play->inventory().activeWindow());
    m_client.session().send(close);
  }
  play->inventory().closeWindow();
}

// A click on a slot, or outside the window to throw the cursor's stack out;
// on the window between its slots it does nothing.
bool WindowScreen::mousePressed(OIS::MouseButtonID button) {
  Play* play = m_client.play();
  if (!play || (button != OIS::MB_Left && button != OIS::MB_Right))
    return true;
  const std::optional<Ogre::Vector2> pointer = m_client.shell().pointerPosition();
  if (!pointer)
    return true;
  Inventory& inventory = play->inventory();
  const WindowPoint point =
      pointIn(layoutOf(inventory, m_client.displaySize()), ImVec2(pointer->x, pointer->y));
  if (point.kind == WindowPoint::Kind::Panel)
    return true;
  const int slot = point.kind == WindowPoint::Kind::Slot ? point.slot : Inventory::Outside;
  if (const std::optional<Inventory::Click> click = inventory.click(slot, button == OIS::MB_Right))
    m_client.session().send(clickPacket(*click));
  return true;
}

bool WindowScreen::isOpen() const {
  const Play* play = m_client.play();
  return play && m_client.connected() && play->inventory().shown();
}

// The window shows only in a world with the player alive: it closes, and
// the server hears of it, when the player dies.
bool WindowScreen::update() {
  Play* play = m_client.play();
  if (play && !play->acts())
    close(true);
  if (!isOpen())
    return false;
  Inventory& inventory = play->inventory();
  const std::optional<Inventory::OpenWindow>& window = inventory.openWindow();
  WindowScreenView view;
  view.kind = kindOf(window);
  view.ownSlots = window ? window->ownSlots : Inventory::PlayerSlots;
  view.title = titleOf(window);
  for (int slot = 0; slot < inventory.slotCount(); ++slot)
    view.slots.push_back(Client::slotView(inventory.slot(slot)));
  view.cursor = Client::slotView(inventory.cursor());
  if (const std::optional<Ogre::Vector2> pointer = m_client.shell().pointerPosition())
    view.pointer = ImVec2(pointer->x, pointer->y);
  if (view.pointer && inventory.cursor().empty()) {
    const WindowPoint point = pointIn(layoutOf(inventory, m_client.displaySize()), *view.pointer);
    if (point.kind == WindowPoint::Kind::Slot)
      view.tooltip = Client::itemName(inventory.slot(point.slot));
  }
  if (window)
    showBars(*window, view);
  m_client.hudState().showWindow(std::move(view));
  return true;
}

// Fuel burns down from what the last item gave: its bar's highest value
// since the window opened.
void WindowScreen::showBars(const Inventory::OpenWindow& window, WindowScreenView& view) {
  if (window.id != m_fuelWindow) {
    m_fuelWindow = window.id;
    m_fuelPeak = 0;
  }
  view.cooking = static_cast<float>(bar(window, CookingBar)) / CookingTicks;
  m_fuelPeak = bar(window, FuelBar) > 0 ? std::max(m_fuelPeak, bar(window, FuelBar)) : 0;
  view.fuel = m_fuelPeak > 0 ? static_cast<float>(bar(window, FuelBar)) / m_fuelPeak : 0;
}
