#ifndef SCREENS_WINDOW_SCREEN_H
#define SCREENS_WINDOW_SCREEN_H

// A window over the world: the player's own inventory opened with its key,
// or the window the server opened (a chest, a furnace, a workbench), with
// the pointer free. Clicks pick up and put down stacks, each sent to the
// server, which answers it; Escape and the inventory's key close it. It
// shows while the inventory says a window is up, in a world where the
// player lives.

#include "inventory/Inventory.h"
#include "render/WindowScreenView.h"
#include "screens/Screen.h"

namespace Client {
class GameClient;
}

class WindowScreen : public Screen {
public:
  explicit WindowScreen(Client::GameClient& client) : m_client(client) {}

  Layer layer() const override { return Layer::Window; }
  bool keyPressed(const OIS::KeyEvent& event) override;
  bool mousePressed(OIS::MouseButtonID button) override;
  bool covers() const override { return true; }
  bool freesPointer() const override { return true; }
  bool isOpen() const override;
  bool update() override;

private:
  // Closes the window; the server hears of it when told to.
  void close(bool tellServer);
  void showBars(const Inventory::OpenWindow& window, WindowScreenView& view);

  Client::GameClient& m_client;
  // The fuel bar's value when the fuel burning now was put on.
  int m_fuelPeak = 0;
  // The window whose fuel that is.
  int m_fuelWindow = -1;
};

#endif
