#ifndef SCREENS_WORLD_SCREEN_H
#define SCREENS_WORLD_SCREEN_H

// The world, at the bottom of the screens: the movement keys and the hand's
// buttons, the hotbar's keys and the wheel, the keys that open the chat
// line and the inventory, the information panel's key, and the commands
// (connect, quit, back to the last reported place).

#include "client/KeyNames.h"
#include "player/Hand.h"
#include "player/Movement.h"
#include "screens/Screen.h"

namespace Client {
class GameClient;
}

class WorldScreen : public Screen {
public:
  explicit WorldScreen(Client::GameClient& client) : m_client(client) {}

  Layer layer() const override { return Layer::World; }
  bool keyPressed(const OIS::KeyEvent& event) override;
  bool mousePressed(OIS::MouseButtonID button) override;
  bool mouseWheel(int notches) override;
  void keyReleased(const OIS::KeyEvent& event) override;
  void mouseReleased(OIS::MouseButtonID button) override;

  // The movement keys held now.
  PlayerBody::Controls movement() const;
  // The hand's buttons over the tick: held now, or pressed since the last
  // tick (a click shorter than a tick still digs or places).
  Hand::Buttons handButtons() const;
  // The tick has taken the presses.
  void tickDone() { m_presses = {}; }

private:
  // The dig and place buttons; false for any other.
  bool handButton(const Client::ButtonBinding& button, bool pressed);
  // The hotbar's keys and the inventory's; false for any other.
  bool itemKey(OIS::KeyCode key);

  Client::GameClient& m_client;
  Hand::Buttons m_presses;
  bool m_digHeld = false;
};

#endif
