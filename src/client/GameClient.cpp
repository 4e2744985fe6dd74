// The client: construction from "tessellar.cfg", the key commands, and
// what it does when the session tells it something.

#include "client/GameClient.h"

#include <OgreConfigFile.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "client/KeyNames.h"
#include "render/LocaleText.h"
#include "screens/WorldScreen.h"
#include "session/PacketLog.h"

namespace Client {

namespace {

// Degrees.
const double MaxPitch = 89.9;

// The keys that work whatever covers the world: the function keys and the
// quit key.
bool worksEverywhere(const OIS::KeyEvent& event, const KeyBindings& keys) {
  return isFunctionKey(event.key) || event.key == keys.quit;
}

ClientSettings readSettingsFile(const std::string& file, const LaunchOptions& options) {
  Ogre::ConfigFile config;
  config.load(file, "\t:=", true);
  return readClientSettings(config, options);
}

// Without a setting the shell's anisotropic default stays, which software
// renderers pay for dearly.
void applyTextureFiltering(TextureFiltering filtering) {
  switch (filtering) {
  case TextureFiltering::Anisotropic:
    Shell::setTextureFiltering(Ogre::TFO_ANISOTROPIC, 8);
    break;
  case TextureFiltering::Trilinear:
    Shell::setTextureFiltering(Ogre::TFO_TRILINEAR, 1);
    break;
  case TextureFiltering::Bilinear:
    Shell::setTextureFiltering(Ogre::TFO_BILINEAR, 1);
    break;
  case TextureFiltering::None:
    Shell::setTextureFiltering(Ogre::TFO_NONE, 1);
    break;
  }
}

} // namespace

GameClient::GameClient(LoopControl& loop, const LaunchOptions& options,
                     const Files::ClientFiles& files)
    : m_loop(loop), m_shell(files.shell), m_settings(readSettingsFile(files.settings, options)),
      m_session(std::make_unique<ClientSession>(loop.ioService())),
      m_screens([this](const OIS::KeyEvent& event) {
        return worksEverywhere(event, m_settings.keys);
      }) {
  applyGraphicsSettings();
  m_session->setAccountServices(m_settings.accountServices);
  m_session->setStallTimeout(m_settings.stallTimeout);
  m_session->setListener(this);
  m_outline = std::make_unique<BlockOutline>(m_shell);
  m_hudState = std::make_unique<HudState>(
      m_shell.root(), SessionStatus(serverName(m_settings), nameOfKey(m_settings.keys.connect)));
  auto world = std::make_unique<WorldScreen>(*this);
  m_worldScreen = world.get();
  m_screens.push(std::move(world));
  m_chatRoutes.emplace(m_session->dispatch(), "chat");
  m_chatRoutes->on<TSPackets::ChatMessage>(
      [this](const TSPackets::ChatMessage& packet) { handle(packet); });
  m_shell.setListener(this);
}

// The play goes before the session whose dispatch its parts are registered
// with; nothing of the connection runs while they go.
GameClient::~GameClient() {
  m_shell.setListener(nullptr);
  m_session->setListener(nullptr);
  m_chatRoutes.reset();
  m_play.reset();
  m_session.reset();
  m_outline.reset();
}

void GameClient::applyGraphicsSettings() {
  m_shell.sceneManager()->setAmbientLight(Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f));
  m_shell.camera()->setFOVy(Ogre::Degree(Ogre::Real(m_settings.fieldOfView)));
  if (m_settings.filtering)
    applyTextureFiltering(*m_settings.filtering);
  if (m_settings.viewDistance)
    m_shell.camera()->setFarClipDistance(WorldView::farClipDistance(*m_settings.viewDistance));
  m_shell.setMouseLook(m_settings.mouseSensitivity, m_settings.invertMouse);
  m_shell.sky().setMode(m_settings.sky);
  m_loop.setFrameRateLimit(m_settings.frameRateLimit);
}

const Play& GameClient::playing() const {
  if (!m_play)
    throw std::logic_error("no connection under way");
  return *m_play;
}

// Each key and click finds the screens as the play stands: a window the
// server opened since the last frame takes it already.
bool GameClient::keyPressed(const OIS::KeyEvent& event) {
  followPlay();
  return m_screens.keyPressed(event);
}

void GameClient::keyReleased(const OIS::KeyEvent& event) { m_screens.keyReleased(event); }

void GameClient::mousePressed(OIS::MouseButtonID button) {
  followPlay();
  m_screens.mousePressed(button);
}

void GameClient::mouseReleased(OIS::MouseButtonID button) { m_screens.mouseReleased(button); }

void GameClient::mouseWheel(int notches) {
  followPlay();
  m_screens.mouseWheel(notches);
}

// Closing the window ends the program as the quit key does, goodbye
// included.
void GameClient::windowClosed() { disconnectFromServer(); }

// A session under way ends with a goodbye; each connection starts a new
// play, with an empty world.
void GameClient::connectToServer() {
  m_play.reset();
  m_session->connect(m_settings.host, m_settings.port, m_settings.playerName, m_settings.password);
  m_hudState->status().connecting();
  m_play = std::make_unique<Play>(m_shell, *m_session, m_settings);
  m_playOver = false;
}

void GameClient::disconnectFromServer() {
  m_session->disconnect();
  m_play.reset();
  // The program ends: the goodbye leaves first, through the loop.
  m_session->awaitGoodbyes();
  m_loop.stop();
}

void GameClient::returnToPosition() {
  if (!m_play)
    return;
  const TSPackets::PlayerPosAndLook& position = m_session->position();
  m_play->place(position.x, position.y, position.z);
}

void GameClient::loggedIn() { m_hudState->status().loggedIn(); }

void GameClient::placed(double x, double feetY, double z) {
  if (m_play)
    m_play->place(x, feetY, z);
}

// The look comes in the protocol's convention; a look straight up or down
// is held just short of it, where the camera still knows its yaw.
void GameClient::turned(const PlayerLook& look) {
  const double pitch = std::clamp(double(look.pitch), -MaxPitch, MaxPitch);
  const Vox::Vector3DDouble view = lookDirection(look.yaw, pitch);
  m_shell.setCameraDirection(
      Ogre::Vector3(Ogre::Real(view.x), Ogre::Real(view.y), Ogre::Real(view.z)));
}

// Before there is a world to look at, from above is the safer guess: the
// player falls to the ground, where from below they would be inside it.
double GameClient::chooseFeet(double x, double y, double stance, double z) {
  return m_play ? m_play->chooseFeet(x, y, stance, z) : std::max(y, stance);
}

void GameClient::respawned(bool newDimension) {
  if (m_play)
    m_play->respawn(newDimension);
}

// The session's end ends its play: the world and everything in it go, as
// soon as nothing of the play is under way (a session may end inside the
// play's own tick).
void GameClient::ended(const SessionEnd& end) {
  m_hudState->status().ended(end);
  m_playOver = true;
}

void GameClient::dropEndedPlay() {
  if (std::exchange(m_playOver, false))
    m_play.reset();
}

} // namespace Client
