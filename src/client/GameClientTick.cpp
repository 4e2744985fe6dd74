// The client's tick and frame. The tick keeps time with the server, moves
// the play on with the player's input and sends what it queued; the frame
// reads the input, shows the screens, places the camera and the entities
// between the last two ticks, culls the world for that camera and draws.

#include "client/GameClient.h"
#include "client/ProtocolLook.h"
#include "log/Log.h"
#include "screens/DeathScreen.h"
#include "screens/WindowScreen.h"
#include "screens/WorldScreen.h"

namespace Client {

namespace {

std::chrono::microseconds microsecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

} // namespace

void GameClient::tick() {
  const auto start = std::chrono::steady_clock::now();
  const auto late = std::chrono::duration_cast<std::chrono::microseconds>(start - m_loop.tickDue());
  dropEndedPlay();
  m_session->paceTime();
  Play::TickCosts costs;
  // The play exists from the connect key on.
  if (m_play && m_session->isConnected()) {
    costs = m_play->tick(playInput());
    m_outline->show(m_play->aim() ? std::optional(m_play->aim()->block) : std::nullopt);
  } else {
    m_outline->show(std::nullopt);
  }
  m_worldScreen->tickDone();
  // What the tick queued leaves in the tick, whether or not the server
  // sends anything.
  m_session->flush();
  m_shell.sky().follow(m_session->serverTime());
  m_lastTickTime = microsecondsSince(start);
  if (m_settings.reportTimings)
    reportTickTiming(late, costs);
}

// The keys move the player only while nothing covers the world.
Play::Input GameClient::playInput() {
  Play::Input input;
  input.look = cameraLook();
  if (!m_screens.covered()) {
    input.movement = m_worldScreen->movement();
    input.hand = m_worldScreen->handButtons();
  }
  return input;
}

// Reported in the protocol's convention, which servers and other players
// read; the camera keeps its own. The pitch is the elevation of the view:
// the orientation's own pitch element is a turn about the world's x axis,
// which equals it only while the camera looks along z.
PlayerLook GameClient::cameraLook() const {
  const Ogre::Quaternion orientation = m_shell.cameraNode()->getOrientation();
  const Ogre::Vector3 view = orientation * Ogre::Vector3::NEGATIVE_UNIT_Z;
  PlayerLook look;
  look.pitch = protocolPitch(Ogre::Degree(Ogre::Math::ASin(view.y)).valueDegrees());
  look.yaw = protocolYaw(Ogre::Degree(orientation.getYaw()).valueDegrees());
  return look;
}

// The input goes first: the look it turns is the one this frame culls and
// draws with. What its keys queue (chat, the held slot, window clicks)
// leaves at once.
void GameClient::frame(float progress) {
  const auto start = std::chrono::steady_clock::now();
  m_shell.pumpInput();
  m_session->flush();
  if (m_shell.window()->isClosed())
    return;
  dropEndedPlay();
  drawFrame(progress);
  m_lastFrameTime = microsecondsSince(start);
  ++m_frames;
  if (m_settings.reportTimings)
    reportFrameTiming();
}

void GameClient::followPlay() {
  m_screens.dropClosed();
  if (!m_play || !m_session->isConnected())
    return;
  if (m_play->health().dead() && !m_screens.contains(Screen::Layer::Death))
    m_screens.push(std::make_unique<DeathScreen>(*this));
  if (screenOpen() && !m_screens.contains(Screen::Layer::Window))
    m_screens.push(std::make_unique<WindowScreen>(*this));
}

bool GameClient::screenOpen() const {
  return m_play && m_session->isConnected() && m_play->inventory().shown() && m_play->acts();
}

void GameClient::drawFrame(float progress) {
  followPlay();
  m_hudState->showWindow(std::nullopt);
  m_screens.update();
  m_shell.freePointer(m_screens.freesPointer());
  showPlay();
  if (m_play) {
    const Vox::Vector3DFloat eye = m_play->player().eye().drawnAt(progress);
    m_shell.cameraNode()->setPosition(eye.x, eye.y, eye.z);
    m_play->entityView().draw(progress);
    m_play->world().cull();
  }
  showPlayerList();
  m_hudState->refresh(infoPanel());
  if (!m_shell.renderFrame()) {
    m_session->close();
    m_loop.stop();
  }
}

void GameClient::reportTickTiming(std::chrono::microseconds late,
                                 const Play::TickCosts& costs) const {
  logInfo() << "tick " << m_session->localTick() << " took " << m_lastTickTime.count()
            << " us, started " << late.count() << " us late, drew " << costs.meshesDrawn
            << " chunk meshes, moved the player in " << costs.moveTime.count() << " us";
}

void GameClient::reportFrameTiming() const {
  LogLine line(LogLevel::Info);
  line << "frame " << m_frames << " took " << m_lastFrameTime.count() << " us";
  if (m_play) {
    const WorldView& view = m_play->world().view();
    line << ", culled " << view.culledChunks() << " of " << view.chunkCount() << " chunks, showed "
         << view.shownSections() << " of " << view.sectionCount() << " sections";
  }
  line << ", rendered " << m_shell.window()->getStatistics().triangleCount << " triangles";
}

} // namespace Client
