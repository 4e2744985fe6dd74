#ifndef CLIENT_GAME_CLIENT_H
#define CLIENT_GAME_CLIENT_H

// The client: the render shell (window, input, overlay), the settings from
// "tessellar.cfg", the session with the server, the heads-up display, the
// screens and their router, and the play of the connection under way. It
// is what the loop ticks and draws: the tick moves the play on, the frame
// shows it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "client/ClientSettings.h"
#include "client/HudState.h"
#include "client/LaunchOptions.h"
#include "core/GamePage.h"
#include "core/LoopControl.h"
#include "files/ClientFiles.h"
#include "play/Play.h"
#include "protocol/TSPackets.h"
#include "render/BlockOutline.h"
#include "render/Shell.h"
#include "render/ShellListener.h"
#include "screens/ScreenStack.h"
#include "session/ClientSession.h"

class WorldScreen;

namespace Client {

class GameClient : public GamePage, private ShellListener, private SessionListener {
public:
  // Driven by `loop`. The options override the settings file for this run;
  // `files` says where that file and the engine's files are.
  explicit GameClient(LoopControl& loop, const LaunchOptions& options = LaunchOptions(),
                     const Files::ClientFiles& files = Files::ClientFiles());
  ~GameClient() override;

  void tick() override;
  void frame(float progress) override;

  // The key commands: connect (a session under way ends with a goodbye
  // first), say goodbye and quit, put the player back at the last place
  // reported.
  void connectToServer();
  void disconnectFromServer();
  void returnToPosition();
  // Opens the chat line, starting with `start`.
  void openChat(std::u32string start);
  // Sends a chat line, once the server has taken the login.
  void sendChat(const std::u32string& line);

  // The window and its input: keys reach the client through it.
  Shell& shell() { return m_shell; }
  const Shell& shell() const { return m_shell; }
  const ClientSettings& settings() const { return m_settings; }
  const MovementKeys& movementKeys() const { return m_settings.keys.movement; }
  ClientSession& session() { return *m_session; }
  HudState& hudState() { return *m_hudState; }
  const HudState& hudState() const { return *m_hudState; }
  ScreenStack& screens() { return m_screens; }
  // The play of the connection under way; null without one.
  Play* play() { return m_play.get(); }
  const Play* play() const { return m_play.get(); }
  // The window's size in pixels.
  ImVec2 displaySize() const;

  // Read-only views for the tests; the world, the entities and what the
  // play holds exist only with a play.
  const TSPackets::PlayerPosAndLook& positionPacket() const { return m_session->position(); }
  std::int64_t localTick() const { return m_session->localTick(); }
  std::int64_t serverTime() const { return m_session->serverTime(); }
  World* world() { return m_play ? &m_play->world() : nullptr; }
  EntityModel* entities() { return m_play ? &m_play->entities() : nullptr; }
  EntityView* entityView() { return m_play ? &m_play->entityView() : nullptr; }
  const PlayerList& playerList() const { return playing().players(); }
  const Inventory& inventory() const { return playing().inventory(); }
  const Health& health() const { return playing().health(); }
  const Player& player() const { return playing().player(); }
  const std::optional<AimedBlock>& aim() const { return playing().aim(); }
  // Where the last tick left the player's eye; frames draw the camera
  // between it and the tick before.
  Vox::Vector3DFloat eye() const { return player().eye().current(); }
  // From the connect key until the session ends.
  bool connected() const { return m_session->isConnected(); }
  // Whether a window's screen is up over the world, or comes up with the
  // next frame.
  bool screenOpen() const;

private:
  // ShellListener: the keys and clicks go through the screens.
  bool keyPressed(const OIS::KeyEvent& event) override;
  void keyReleased(const OIS::KeyEvent& event) override;
  void mousePressed(OIS::MouseButtonID button) override;
  void mouseReleased(OIS::MouseButtonID button) override;
  void mouseWheel(int notches) override;
  void windowClosed() override;

  // SessionListener: the status line, and the player in the play.
  void loggedIn() override;
  void placed(double x, double feetY, double z) override;
  void turned(const PlayerLook& look) override;
  double chooseFeet(double x, double y, double stance, double z) override;
  void respawned(bool newDimension) override;
  void ended(const SessionEnd& end) override;

  const Play& playing() const;
  // Drops the play of a session that has ended.
  void dropEndedPlay();
  // Applies the graphics settings to the shell and the loop.
  void applyGraphicsSettings();
  // The chat lines go to the heads-up display.
  void handle(const TSPackets::ChatMessage& packet);
  // The play's screens: the death screen while the player is dead, a
  // window's while one is shown and the player lives. Those that have
  // closed go.
  void followPlay();
  // The look the camera shows, in the protocol's convention.
  PlayerLook cameraLook() const;
  Play::Input playInput();
  void drawFrame(float progress);
  void showPlay();
  // Shows the server's players while the list key is held (not while the
  // player types).
  void showPlayerList();
  InfoPanel infoPanel() const;
  void reportTickTiming(std::chrono::microseconds late, const Play::TickCosts& costs) const;
  void reportFrameTiming() const;

  LoopControl& m_loop;
  // First of what the client owns: the window opens before anything else
  // and closes last.
  Shell m_shell;
  ClientSettings m_settings;
  std::unique_ptr<ClientSession> m_session;
  std::unique_ptr<BlockOutline> m_outline;
  std::unique_ptr<HudState> m_hudState;
  ScreenStack m_screens;
  WorldScreen* m_worldScreen = nullptr;
  std::unique_ptr<Play> m_play;
  // The session of the play has ended: the play goes at the next tick or
  // frame.
  bool m_playOver = false;
  // After the play, so that the play's packets go back to the log before
  // the chat's routes go.
  std::optional<PacketRoutes> m_chatRoutes;
  std::chrono::microseconds m_lastTickTime{0};
  std::chrono::microseconds m_lastFrameTime{0};
  std::uint64_t m_frames = 0;
};

} // namespace Client

#endif
