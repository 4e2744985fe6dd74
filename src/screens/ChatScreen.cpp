/*
 * Passes keys to the HUD's chat line while it is open, keeping every key but function keys, and
 * sends a non-empty line when the input reports Send.
 */
#include "screens/ChatScreen.h"

#include "client/GameClient.h"

bool ChatScreen::keyPressed(const OIS::KeyEvent& event) {
  Client::ChatInput& input = m_client.hudState().chatInput();
  if (!input.isOpen() || isFunctionKey(event.key))
    return false;
  if (input.keyPressed(event) == Client::ChatInput::Outcome::Send && !input.text().empty())
    m_client.sendChat(input.text());
  return true;
}

bool ChatScreen::isOpen() const { return m_client.hudState().chatInput().isOpen(); }
