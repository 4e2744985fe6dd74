#ifndef SCREENS_DEATH_SCREEN_H
#define SCREENS_DEATH_SCREEN_H

// The death screen, up while the player is dead, with the pointer free: its
// button and the respawn key ask the server for a new life. The player may
// still chat, connect again or quit.

#include "screens/Screen.h"

namespace Client {
class GameClient;
}

class DeathScreen : public Screen {
public:
  explicit DeathScreen(Client::GameClient& client) : m_client(client) {}

  Layer layer() const override { return Layer::Death; }
  bool keyPressed(const OIS::KeyEvent& event) override;
  // Clicks beside the button do nothing: the dead do not dig.
  bool mousePressed(OIS::MouseButtonID button) override;
  bool freesPointer() const override { return true; }
  bool isOpen() const override;

private:
  Client::GameClient& m_client;
};

#endif
