#ifndef SCREENS_CHAT_SCREEN_H
#define SCREENS_CHAT_SCREEN_H

// The chat line over the world, open from the chat key until the line is
// sent (Enter) or dropped (Escape). It takes every key that types, the quit
// key's too; the function keys keep working. Once the line is closed it
// takes nothing, until the next frame drops it.

#include "screens/Screen.h"

namespace Client {
class GameClient;
}

class ChatScreen : public Screen {
public:
  explicit ChatScreen(Client::GameClient& client) : m_client(client) {}

  Layer layer() const override { return Layer::Chat; }
  bool keyPressed(const OIS::KeyEvent& event) override;
  bool covers() const override { return isOpen(); }
  bool isOpen() const override;

private:
  Client::GameClient& m_client;
};

#endif
