// The client's side of the heads-up display: chat in and out, the
// information panel, the list of players, and the player's hotbar, health
// and dig.

#include "client/ItemViews.h"
#include "client/GameClient.h"
#include "client/KeyNames.h"
#include "render/LocaleText.h"
#include "screens/ChatScreen.h"
#include "session/PacketLog.h"

namespace Client {

namespace {

using Clock = std::chrono::steady_clock;

// How long the held item's name shows after a change, the last part fading.
const Clock::duration NameShown = std::chrono::milliseconds(2000);
// Must not exceed NameShown, because nameOpacity takes the fade to be the last part of the shown
// time.
const Clock::duration NameFading = std::chrono::milliseconds(500);

// Full opacity for the first 1500 ms after a choice, then linear down to 0 at 2000 ms. At 1750 ms,
// 250 ms are left, which gives 0.5. With no choice made yet, the result is 0.
float nameOpacity(std::optional<Clock::time_point> chosenAt, Clock::time_point now) {
  if (!chosenAt || now - *chosenAt >= NameShown)
    return 0;
  const Clock::duration left = NameShown - (now - *chosenAt);
  if (left >= NameFading)
    return 1;
  return std::chrono::duration<float>(left) / std::chrono::duration<float>(NameFading);
}

// Copies every hotbar slot and the held item from the play's inventory. The name's opacity follows
// the time the held item was last chosen.
HotbarView hotbarView(const Play& play, Clock::time_point now) {
  const Inventory& inventory = play.inventory();
  HotbarView hotbar;
  for (int slot = 0; slot < Inventory::HotbarSlots; ++slot)
    hotbar.slots[static_cast<std::size_t>(slot)] = slotView(inventory.hotbar(slot));
  hotbar.held = inventory.held();
  hotbar.heldName = itemName(inventory.heldStack());
  hotbar.nameOpacity = nameOpacity(play.heldChosenAt(), now);
  return hotbar;
}

} // namespace

// Registered in the constructor through m_chatRoutes, so it runs only while those routes exist.
void GameClient::handle(const TSPackets::ChatMessage& packet) {
  logPacket(packet);
  m_hudState->chatReceived(packet.message);
}

// Opening while the chat screen is already up replaces the text but pushes no second screen.
void GameClient::openChat(std::u32string start) {
  m_hudState->chatInput().open(std::move(start));
  if (!m_screens.contains(Screen::Layer::Chat))
    m_screens.push(std::make_unique<ChatScreen>(*this));
}

// Chat goes to the server only once it has taken the login.
void GameClient::sendChat(const std::u32string& line) {
  // Tests the HUD status, which loggedIn sets, so a line typed while still connecting is dropped
  // with a note.
  if (m_hudState->status().state() != SessionStatus::State::Connected) {
    m_hudState->note("Not connected: the message was not sent");
    return;
  }
  TSPackets::ChatMessage message;
  // Turned from code points into the locale's encoding before it goes into the packet.
  message.message = codePointsToLocale(line);
  m_session->send(message);
}

void GameClient::showPlayerList() {
  // Polled on each call rather than tracked by key events. The list stays hidden with no play, or
  // while chat is open, so typing that key in chat does not show it.
  const bool held = m_shell.isKeyDown(m_settings.keys.playerList);
  m_hudState->showPlayers(m_play && held && !m_hudState->chatInput().isOpen() ? &m_play->players()
                                                                             : nullptr);
}

// The hotbar, the hearts and the dig's progress of the play under way.
void GameClient::showPlay() {
  // With no play, the hotbar, hearts and dig progress are all cleared.
  if (!m_play) {
    m_hudState->showPlayer(std::nullopt, std::nullopt);
    m_hudState->setDigProgress(std::nullopt);
    return;
  }
  const Clock::time_point now = Clock::now();
  std::optional<HealthView> health;
  const Health& state = m_play->health();
  // Hearts stay hidden until the health is known.
  if (state.known()) {
    health.emplace();
    health->health = state.health();
    health->food = state.food();
    health->flash = state.flash(now);
    health->dead = state.dead();
    // The respawn hint appears only when Respawn is bound, since the fallback can leave it
    // unbound.
    if (m_settings.keys.respawn)
      health->respawnKey = nameOfKey(*m_settings.keys.respawn);
  }
  m_hudState->showPlayer(hotbarView(*m_play, now), std::move(health));
  m_hudState->setDigProgress(m_play->digProgress());
}

ImVec2 GameClient::displaySize() const {
  return ImVec2(static_cast<float>(m_shell.window()->getWidth()),
                static_cast<float>(m_shell.window()->getHeight()));
}

InfoPanel GameClient::infoPanel() const {
  InfoPanel panel;
  panel.tickTime = m_lastTickTime;
  panel.frameTime = m_lastFrameTime;
  panel.framesPerSecond = m_hudState->framesPerSecond();
  panel.serverTime = m_session->serverTime();
  // Without a play, only the position is filled in, taken from the camera with EyeHeight
  // subtracted to give the feet.
  if (!m_play) {
    const Ogre::Vector3 eye = m_shell.cameraNode()->getPosition();
    panel.x = eye.x;
    panel.y = eye.y - EyeHeight;
    panel.z = eye.z;
    return panel;
  }
  const Player& player = m_play->player();
  const Vox::Vector3DFloat eye = player.eye().current();
  panel.x = eye.x;
  // Y is the feet height, while x and z come from the eye.
  panel.y = player.feetY();
  panel.z = eye.z;
  panel.yaw = m_play->look().yaw;
  panel.pitch = m_play->look().pitch;
  panel.onGround = player.onGround();
  panel.loadedChunks = m_play->world().model().chunks().size();
  panel.trackedEntities = m_play->entities().size();
  return panel;
}

} // namespace Client
