#include "screens/ChatScreen.h"

#include "GamePages/Tessellar.h"

bool ChatScreen::keyPressed(const OIS::KeyEvent& event) {
  GamePages::ChatInput& input = m_client.headsUp().chatInput();
  if (!input.isOpen() || isFunctionKey(event.key))
    return false;
  if (input.keyPressed(event) == GamePages::ChatInput::Outcome::Send && !input.text().empty())
    m_client.sendChat(input.text());
  return true;
}

bool ChatScreen::isOpen() const { return m_client.headsUp().chatInput().isOpen(); }
