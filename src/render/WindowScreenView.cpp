/*
 * Lays out and draws an inventory window screen with ImGui: the window's own slots on top, then
 * the player's 27-slot main inventory and 9-slot hotbar below. layoutWindow picks one slot size
 * that fits the display, centres the panel and lists each slot's screen position in slot order,
 * own slots first. pointIn uses that list to find the slot or panel under a point.
 * drawWindowScreen rebuilds the same layout to draw the shade, panel, slots, hover highlight,
 * furnace bars, and the held item or tooltip. A special window with an unexpected slot count is
 * laid out as a chest.
 */
#include "render/WindowScreenView.h"

#include <algorithm>

#include "render/HudPaint.h"

namespace {

constexpr float FullSlot = 36;
constexpr float SmallestSlot = 4;
constexpr float Padding = 12;
constexpr float TitleHeight = 26;
constexpr float Margin = 8;
// In slots: the gap above the main inventory and the one above the hotbar.
constexpr float CarriedGap = 0.3f;
constexpr float HotbarGap = 0.2f;
// Three main rows, the gap above the hotbar and the hotbar row.
constexpr float CarriedRows = 3 + HotbarGap + 1;
constexpr int Columns = 9;
constexpr int MainSlots = 27;

// A slot's place in slots from the top left of the window's own part.
struct Cell {
  float column, row;
};

// Ceiling division: 27 slots fill 3 rows, 28 fill 4.
int ownRows(int ownSlots) { return (ownSlots + Columns - 1) / Columns; }

// The special windows have the slot counts the protocol gives them; one
// that comes with another count is laid out as a chest, slot by slot.
WindowKind laidOutAs(WindowKind kind, int ownSlots) {
  switch (kind) {
  case WindowKind::Workbench:
    return ownSlots == 10 ? kind : WindowKind::Chest;
  case WindowKind::Furnace:
    return ownSlots == 3 ? kind : WindowKind::Chest;
  case WindowKind::Dispenser:
    return ownSlots == 9 ? kind : WindowKind::Chest;
  default:
    return kind;
  }
}

// The rows of the window's own part.
float ownHeight(WindowKind kind, int ownSlots) {
  // Player windows need 4 rows for their armour column; chests as many rows as their slots fill;
  // the others 3.
  switch (kind) {
  case WindowKind::Player:
    return 4;
  case WindowKind::Chest:
    return static_cast<float>(ownRows(ownSlots));
  default:
    return 3;
  }
}

// The player's window: armour down the left, the crafting grid and its
// result to the right.
Cell playerCell(int slot) {
  // Slot 0 sits right of the grid; slots 1 to 4 form a 2x2 grid in columns 4 and 5 at rows 0.5 and
  // 1.5 (slot 4 lands at column 5, row 1.5); slots 5 to 8 run down column 0, rows 0 to 3.
  if (slot == 0)
    return {7.2f, 1};
  if (slot <= 4)
    return {4 + static_cast<float>((slot - 1) % 2), 0.5f + static_cast<float>((slot - 1) / 2)};
  return {0, static_cast<float>(slot - 5)};
}

Cell ownCell(WindowKind kind, int slot) {
  switch (kind) {
  case WindowKind::Player:
    return playerCell(slot);
  case WindowKind::Workbench:
    if (slot == 0)
      return {6.5f, 1};
    // Slots 1 to 9 form a 3x3 grid in columns 1 to 3, and slot 0 sits apart at column 6.5.
    return {1 + static_cast<float>((slot - 1) % 3), static_cast<float>((slot - 1) / 3)};
  case WindowKind::Furnace: {
    // Two slots in column 2 at rows 0 and 2 frame the flame drawn at row 1; the third sits at
    // column 6, past the arrow.
    static const Cell cells[] = {{2, 0}, {2, 2}, {6, 1}};
    return cells[slot];
  }
  case WindowKind::Dispenser:
    // A 3x3 grid centred in the nine columns, in columns 3 to 5.
    return {3 + static_cast<float>(slot % 3), static_cast<float>(slot / 3)};
  default:
    return {static_cast<float>(slot % Columns), static_cast<float>(slot / Columns)};
  }
}

// The main inventory's rows, then the hotbar, below the window's own part.
Cell carriedCell(int index, float top) {
  if (index < MainSlots)
    return {static_cast<float>(index % Columns), top + CarriedGap + static_cast<float>(index / Columns)};
  // Indices 27 to 35 take columns 0 to 8 on the row after the three main rows and the hotbar gap.
  return {static_cast<float>(index - MainSlots), top + CarriedGap + 3 + HotbarGap};
}

bool within(ImVec2 point, ImVec2 min, ImVec2 max) {
  // Half-open bounds: a point on a shared edge belongs to only one of two adjacent slots.
  return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
}

ImVec2 plus(ImVec2 a, float x, float y) { return ImVec2(a.x + x, a.y + y); }

void drawFurnaceBars(ImDrawList& list, const WindowLayout& layout, const WindowScreenView& view) {
  const float s = layout.slotSize;
  const ImVec2 flameMax = plus(layout.flameMin, s, s);
  list.AddRect(layout.flameMin, flameMax, HudPaint::colour(0x8A8A8A));
  // The flame fills upward by the clamped fuel fraction, inset a quarter slot on each side.
  const float burning = std::clamp(view.fuel, 0.0f, 1.0f);
  list.AddRectFilled(ImVec2(layout.flameMin.x + s * 0.25f, flameMax.y - s * burning),
                     ImVec2(flameMax.x - s * 0.25f, flameMax.y), HudPaint::colour(0xF08020));
  const ImVec2 arrowMax = plus(layout.arrowMin, s * 1.6f, s * 0.5f);
  list.AddRectFilled(layout.arrowMin, arrowMax, HudPaint::colour(0x8A8A8A));
  const float cooked = std::clamp(view.cooking, 0.0f, 1.0f);
  // The arrow fills left to right by the clamped cooking fraction.
  list.AddRectFilled(layout.arrowMin,
                     ImVec2(layout.arrowMin.x + (arrowMax.x - layout.arrowMin.x) * cooked, arrowMax.y),
                     HudPaint::colour(0xFFFFFF));
}

void drawTooltip(ImDrawList& list, ImVec2 pointer, const std::string& text) {
  const ImVec2 size = HudPaint::textSize(text);
  // Placed above and to the right of the pointer.
  const ImVec2 min(pointer.x + 14, pointer.y - size.y - 10);
  list.AddRectFilled(min, plus(min, size.x + 8, size.y + 6), HudPaint::colour(0x100010, 0.9f));
  HudPaint::text(list, plus(min, 4, 3), text, HudPaint::colour(0xFFFFFF));
}

} // namespace

WindowLayout layoutWindow(WindowKind kind, int ownSlots, ImVec2 display) {
  kind = laidOutAs(kind, ownSlots);
  // Player windows always get 9 own slots; a negative count becomes 0.
  const int own = kind == WindowKind::Player ? 5 + 4 : std::max(ownSlots, 0);
  const float top = ownHeight(kind, own);
  const float rows = top + CarriedGap + CarriedRows;
  // For a 27-slot chest, top is 3 and rows is 3 + 0.3 + 4.2 = 7.5. On a display 600 high this
  // gives (600 - 16 - 26 - 12) / 7.5 = 72.8, which FullSlot then caps at 36.
  const float fitsHigh = (display.y - 2 * Margin - TitleHeight - Padding) / rows;
  const float fitsWide = (display.x - 2 * Margin - 2 * Padding) / Columns;
  WindowLayout layout;
  // The smallest of the full size and both fits, but never below SmallestSlot, so the panel can
  // exceed a very small display.
  layout.slotSize = std::max(SmallestSlot, std::min({FullSlot, fitsHigh, fitsWide}));
  const float s = layout.slotSize;
  const ImVec2 size(2 * Padding + Columns * s, TitleHeight + Padding + rows * s);
  layout.panelMin = ImVec2((display.x - size.x) / 2, (display.y - size.y) / 2);
  layout.panelMax = plus(layout.panelMin, size.x, size.y);
  layout.titleAt = plus(layout.panelMin, Padding, 5);
  const ImVec2 origin = plus(layout.panelMin, Padding, TitleHeight);
  const auto place = [&](int slot, Cell cell) {
    layout.slots.push_back({slot, plus(origin, cell.column * s, cell.row * s)});
  };
  for (int slot = 0; slot < own; ++slot)
    place(slot, ownCell(kind, slot));
  // Carried slots are numbered after the own slots, own + index, the order in which
  // drawWindowScreen pairs layout.slots with view.slots.
  for (int index = 0; index < MainSlots + Columns; ++index)
    place(own + index, carriedCell(index, top));
  // The flame and arrow positions are set for every kind but drawn only for a furnace.
  layout.flameMin = plus(origin, 2 * s, s);
  layout.arrowMin = plus(origin, 3.7f * s, 1.25f * s);
  return layout;
}

WindowPoint pointIn(const WindowLayout& layout, ImVec2 point) {
  // Slots are tested before the panel, so a point on a slot is never reported as bare panel.
  for (const SlotArea& area : layout.slots)
    if (within(point, area.min, plus(area.min, layout.slotSize, layout.slotSize)))
      return {WindowPoint::Kind::Slot, area.slot};
  if (within(point, layout.panelMin, layout.panelMax))
    return {WindowPoint::Kind::Panel, 0};
  return {WindowPoint::Kind::Outside, 0};
}

void drawWindowScreen(ImDrawList& list, ItemPictures& pictures, const WindowScreenView& view,
                      ImVec2 display) {
  const WindowLayout layout = layoutWindow(view.kind, view.ownSlots, display);
  const float s = layout.slotSize;
  list.AddRectFilled(ImVec2(0, 0), display, HudPaint::colour(0x000000, 0.45f));
  list.AddRectFilled(layout.panelMin, layout.panelMax, HudPaint::colour(0xC6C6C6, 0.95f), 4);
  list.AddRect(layout.panelMin, layout.panelMax, HudPaint::colour(0x555555), 4, 0, 2);
  HudPaint::text(list, layout.titleAt, view.title, HudPaint::colour(0xFFFFFF));
  const WindowPoint hovered =
      view.pointer ? pointIn(layout, *view.pointer) : WindowPoint{};
  for (std::size_t i = 0; i < layout.slots.size(); ++i) {
    const SlotArea& area = layout.slots[i];
    // A slot with no matching view draws as a default, empty SlotView.
    drawSlot(list, pictures, i < view.slots.size() ? view.slots[i] : SlotView{}, area.min, s);
    if (hovered.kind == WindowPoint::Kind::Slot && hovered.slot == area.slot)
      list.AddRectFilled(area.min, plus(area.min, s, s), HudPaint::colour(0xFFFFFF, 0.3f));
  }
  // Bars are drawn only for a furnace that kept its furnace layout, not for one that fell back to
  // the chest layout.
  if (view.kind == WindowKind::Furnace && laidOutAs(view.kind, view.ownSlots) == WindowKind::Furnace)
    drawFurnaceBars(list, layout, view);
  if (!view.pointer)
    return;
  // A held item is drawn centred on the pointer and takes the place of the tooltip.
  if (view.cursor.filled)
    drawItem(list, pictures, view.cursor, plus(*view.pointer, -s / 2, -s / 2), s);
  else if (!view.tooltip.empty())
    drawTooltip(list, *view.pointer, view.tooltip);
}
