/*
 * Turns the client's state into the heads-up display. Chat arrives through chatReceived and note
 * into a timed chat log, while the player list, hotbar and health are stored as they are given.
 * refresh then assembles all of this, with the session status and an optional debug panel, into
 * one fresh HudView and hands it to the display. Stored changes therefore show only at the next
 * refresh. Text from the server arrives in the locale's character set and is converted to UTF-8
 * and cut to a byte limit before it is kept.
 */
#include "client/HudState.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>
#include <utility>

#include "render/LocaleText.h"
#include "render/Sky.h"
#include "world/ChunkPosition.h"
#include "world/WorldBounds.h"

namespace Client {

namespace {

// The byte limit for one chat line from the server, counted after conversion to UTF-8.
const std::size_t MaxChatLineBytes = 1024;
// Far more than a name on a real server; the list's rows cut names at
// their width anyway.
const std::size_t MaxListedNameBytes = 64;

// The time of day as a clock: world time 0 is six in the morning.
std::string clockTime(std::int64_t worldTime) {
  // Shifting by a quarter day turns a time of day of 0 into DayTicks/4, which the next line scales
  // to 360 minutes and prints as 06:00.
  const std::int64_t ticks = (timeOfDay(worldTime) + DayTicks / 4) % DayTicks;
  const std::int64_t minutes = ticks * 24 * 60 / DayTicks;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", int(minutes / 60), int(minutes % 60));
  return text;
}

// Any tone other than Good or Bad shows as plain.
HudView::Tone hudTone(SessionStatus::Tone tone) {
  switch (tone) {
  case SessionStatus::Tone::Good:
    return HudView::Tone::Good;
  case SessionStatus::Tone::Bad:
    return HudView::Tone::Bad;
  default:
    return HudView::Tone::Plain;
  }
}

} // namespace

// The chunk line comes from the block that holds the position, found through blockOf, and not from
// the raw coordinates.
std::vector<std::string> infoLines(const InfoPanel& panel) {
  const ChunkPosition chunk = chunkOfBlock(
      WorldBounds::blockOf(panel.x), WorldBounds::blockOf(panel.y), WorldBounds::blockOf(panel.z));
  std::ostringstream position, look, frames, tick;
  position << std::fixed << std::setprecision(2) << "Position " << panel.x << " / " << panel.y
           << " / " << panel.z;
  look << std::fixed << std::setprecision(1) << "Look yaw " << panel.yaw << ", pitch "
       << panel.pitch;
  frames << std::fixed << std::setprecision(1) << panel.framesPerSecond
         << " frames per second, the last took " << panel.frameTime.count() / 1000.0 << " ms";
  tick << std::fixed << std::setprecision(1) << "Tick " << panel.tickTime.count() / 1000.0
       << " ms";
  return {
      position.str(),
      panel.onGround ? "On the ground" : "In the air",
      "Chunk " + std::to_string(chunk.x) + " / " + std::to_string(chunk.z),
      look.str(),
      frames.str(),
      tick.str(),
      "Chunks loaded " + std::to_string(panel.loadedChunks) + ", entities tracked " +
          std::to_string(panel.trackedEntities),
      "Server time " + std::to_string(panel.serverTime) + " (" + clockTime(panel.serverTime) +
          ")",
  };
}

HudState::HudState(Ogre::Root& root, SessionStatus status)
    : m_status(std::move(status)), m_hud(root) {}

// Real chat lines are short; a server may send 32767 characters, which
// would only slow every frame down.
void HudState::chatReceived(const std::string& text) {
  m_chatLog.add(utf8Prefix(localeToUtf8(text), MaxChatLineBytes), ChatLog::Clock::now());
}

// Local notes are taken as UTF-8 already and are not cut.
void HudState::note(const std::string& utf8) { m_chatLog.add(utf8, ChatLog::Clock::now()); }

// A null list hides the player list. Otherwise each row's name is converted and cut, and the
// server's order and pings are kept.
void HudState::showPlayers(const PlayerList* players) {
  if (!players) {
    m_players.reset();
    return;
  }
  std::vector<PlayerListRow> rows;
  rows.reserve(players->players().size());
  for (const PlayerList::Player& player : players->players())
    rows.push_back({utf8Prefix(localeToUtf8(player.name), MaxListedNameBytes), player.ping});
  m_players = std::move(rows);
}

void HudState::showPlayer(std::optional<HotbarView> hotbar, std::optional<HealthView> health) {
  m_hotbar = std::move(hotbar);
  m_health = std::move(health);
}

// Every call builds the view anew from the stored parts. The info lines are computed only while
// the panel is shown, so the panel's values are ignored otherwise.
void HudState::refresh(const InfoPanel& panel) {
  HudView view;
  // The strings are moved out of the temporary list that shown() returns. The open state of the
  // chat input is passed in so that the log can choose which lines to show.
  for (ChatLog::Shown& line : m_chatLog.shown(ChatLog::Clock::now(), m_chatInput.isOpen()))
    view.chat.push_back({std::move(line.utf8), line.opacity});
  view.chatOpen = m_chatInput.isOpen();
  view.chatInput = codePointsToUtf8(m_chatInput.text());
  view.status = m_status.text();
  view.statusTone = hudTone(m_status.tone());
  if (m_infoShown)
    view.info = infoLines(panel);
  view.digProgress = m_digProgress;
  view.players = m_players;
  view.hotbar = m_hotbar;
  view.health = m_health;
  view.window = m_window;
  m_hud.show(std::move(view));
}

} // namespace Client
