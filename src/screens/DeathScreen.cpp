/*
 * Offers respawning while the play exists, the client is connected and the player's health is
 * dead, by the respawn key or a click inside the respawn button.
 */
#include "screens/DeathScreen.h"

#include "client/GameClient.h"
#include "render/HealthView.h"

bool DeathScreen::keyPressed(const OIS::KeyEvent& event) {
  Play* play = m_client.play();
  if (!play || m_client.settings().keys.respawn != event.key)
    return false;
  play->requestRespawn();
  return true;
}

bool DeathScreen::mousePressed(OIS::MouseButtonID) {
  Play* play = m_client.play();
  const std::optional<Ogre::Vector2> pointer = m_client.shell().pointerPosition();
  if (play && pointer &&
      respawnButton(m_client.displaySize()).contains(ImVec2(pointer->x, pointer->y)))
    play->requestRespawn();
  // Every click is taken while the screen is open, even one outside the button, so none reaches
  // the screens below.
  return true;
}

// The hearts drawn with the dead flag are the screen itself.
bool DeathScreen::isOpen() const {
  const Play* play = m_client.play();
  return play && m_client.connected() && play->health().dead();
}
