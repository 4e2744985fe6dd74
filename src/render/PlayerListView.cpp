/*
 * Draws the list of players online as a centred box on the heads-up display with ImGui draw calls.
 * The box holds a title with the total count, then up to PlayerListRowsPerColumn rows in each of
 * up to PlayerListColumns columns, then an "and N more" line when not every player fits.
 * drawPlayerList sizes the box from the columns and rows actually used and fills the translucent
 * backdrop first, so that the text lies over it. It then places each row by its index. Each row
 * draws the name in the colours of its chat codes, clipped to NameWidth, and the ping
 * right-aligned within PingWidth.
 */
#include "render/PlayerListView.h"

#include <algorithm>

#include <imgui.h>

#include "render/HudPaint.h"
#include "text/ChatText.h"

namespace {

// The heads-up display's font size and spacing.
const float FontPixels = 16;
// Three pixels of leading between rows.
const float RowHeight = FontPixels + 3;
const float Padding = 8;
// Under the status line.
const float Top = 40;
const float NameWidth = 150;
const float PingWidth = 56;
const float ColumnGap = 16;

const ImU32 Ink = IM_COL32(255, 255, 255, 255);
const ImU32 Faint = IM_COL32(200, 200, 200, 255);
const ImU32 Backdrop = IM_COL32(0, 0, 0, 150);

ImVec2 textSize(const std::string& text) {
  // A huge maximum width and a wrap width of 0 measure the text as one unbroken line.
  return ImGui::GetFont()->CalcTextSizeA(FontPixels, 1e9f, 0, text.c_str(),
                                          text.c_str() + text.size());
}

// Text cut off at the right edge of its room.
void drawText(ImDrawList& list, ImVec2 at, const std::string& text, ImU32 ink, float width) {
  const ImVec4 clip(at.x, at.y, at.x + width, at.y + RowHeight);
  list.AddText(ImGui::GetFont(), FontPixels, at, ink, text.c_str(), text.c_str() + text.size(),
               0, &clip);
}

// The name in the colours of its codes, cut off at the right edge of its
// room.
void drawName(ImDrawList& list, ImVec2 at, const std::string& name) {
  // The clip rectangle stays fixed at the name's room while x moves on, so a run that starts
  // inside the room but ends past its right edge is cut there.
  const ImVec4 clip(at.x, at.y, at.x + NameWidth, at.y + RowHeight);
  float x = at.x;
  for (const ChatSegment& run : chatSegments(name)) {
    list.AddText(ImGui::GetFont(), FontPixels, ImVec2(x, at.y),
                 HudPaint::colour(chatColour(run.colour)), run.text.c_str(),
                 run.text.c_str() + run.text.size(), 0, &clip);
    x += textSize(run.text).x;
    // Once x reaches the room's edge, any later run would be clipped away entirely, so drawing
    // stops.
    if (x >= clip.z)
      return;
  }
}

void drawRow(ImDrawList& list, ImVec2 at, const PlayerListRow& row) {
  drawName(list, at, row.name);
  const std::string ping = std::to_string(row.ping) + " ms";
  // Right-aligns the ping at the end of the column: "42 ms" measuring 40 pixels starts at at.x +
  // 150 + 56 - 40 = at.x + 166.
  const float pingX = at.x + NameWidth + PingWidth - textSize(ping).x;
  drawText(list, ImVec2(pingX, at.y), ping, Faint, PingWidth);
}

} // namespace

void drawPlayerList(ImDrawList& list, const std::vector<PlayerListRow>& players, ImVec2 display) {
  // Only as many players as the grid holds are drawn; the rest are only counted.
  const std::size_t shown =
      std::min(players.size(), PlayerListRowsPerColumn * PlayerListColumns);
  // Ceiling division, never less than one column even with no players: with 20 rows per column, 45
  // shown players take (45 + 19) / 20 = 3 columns.
  const std::size_t columns =
      std::max<std::size_t>(1, (shown + PlayerListRowsPerColumn - 1) / PlayerListRowsPerColumn);
  // A single short column uses only as many rows as it has players.
  const std::size_t rows = std::min(shown, PlayerListRowsPerColumn);
  const bool more = shown < players.size();
  const std::string title = "Players online: " + std::to_string(players.size());

  const float columnWidth = NameWidth + PingWidth;
  // The box is as wide as the wider of the title and the columns with the gaps between them.
  const float width = std::max(textSize(title).x, columns * columnWidth + (columns - 1) * ColumnGap);
  // One row for the title, plus one for the "and N more" line when some players are hidden.
  const float height = RowHeight * (1 + rows + (more ? 1 : 0));
  const ImVec2 at((display.x - width) / 2, Top);
  list.AddRectFilled(ImVec2(at.x - Padding, at.y - Padding),
                     ImVec2(at.x + width + Padding, at.y + height + Padding), Backdrop);
  list.AddText(ImGui::GetFont(), FontPixels, ImVec2((display.x - textSize(title).x) / 2, at.y),
               Ink, title.c_str(), title.c_str() + title.size());
  for (std::size_t i = 0; i < shown; ++i) {
    // Filled column by column: indices run down the first column before the next begins.
    const std::size_t column = i / PlayerListRowsPerColumn;
    const std::size_t row = i % PlayerListRowsPerColumn;
    drawRow(list,
            ImVec2(at.x + column * (columnWidth + ColumnGap), at.y + RowHeight * (1 + row)),
            players[i]);
  }
  if (more) {
    const std::string rest = "and " + std::to_string(players.size() - shown) + " more";
    list.AddText(ImGui::GetFont(), FontPixels, ImVec2(at.x, at.y + RowHeight * (1 + rows)), Faint,
                 rest.c_str(), rest.c_str() + rest.size());
  }
}
