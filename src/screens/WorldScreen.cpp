/*
 * Turns input over the world into the client's actions: bound keys connect, quit, return to
 * position, open chat or toggle the info panel, and item keys choose a slot or open the inventory.
 * Dig and place presses are latched in m_presses, so a press shorter than a frame still shows in
 * handButtons; dig is also tracked while held. movement reads the held keys from the shell on each
 * call.
 */
#include "screens/WorldScreen.h"

#include "client/GameClient.h"

bool WorldScreen::keyPressed(const OIS::KeyEvent& event) {
  const Client::KeyBindings& keys = m_client.settings().keys;
  // Dig and place may be bound to keys as well as mouse buttons, so they are tried before the
  // other keys.
  if (handButton(event.key, true))
    return true;
  if (event.key == keys.connect)
    m_client.connectToServer();
  else if (event.key == keys.quit)
    m_client.disconnectFromServer();
  else if (event.key == keys.returnToPosition)
    m_client.returnToPosition();
  else if (event.key == OIS::KC_T || event.text == '/')
    // "/" starts the line with itself, so that a command is one key shorter.
    m_client.openChat(event.text == '/' ? U"/" : U"");
  else if (event.key == OIS::KC_F3)
    m_client.hudState().toggleInfo();
  else
    return itemKey(event.key);
  return true;
}

// The inventory's key opens the player's own window over a world in which
// they live; the hotbar's keys choose the held slot.
bool WorldScreen::itemKey(OIS::KeyCode key) {
  Play* play = m_client.play();
  // Item keys need a connected play whose acts() is true; otherwise the key passes on to the
  // screens below.
  if (!play || !m_client.connected() || !play->acts())
    return false;
  const Client::KeyBindings& keys = m_client.settings().keys;
  if (keys.inventory == key) {
    play->inventory().showOwn();
    return true;
  }
  for (std::size_t slot = 0; slot < keys.hotbar.size(); ++slot)
    if (keys.hotbar[slot] == key) {
      play->holdSlot(static_cast<int>(slot));
      return true;
    }
  return false;
}

bool WorldScreen::mousePressed(OIS::MouseButtonID button) { return handButton(button, true); }

// Turning the wheel towards the player goes right along the bar.
bool WorldScreen::mouseWheel(int notches) {
  Play* play = m_client.play();
  if (!play || !play->acts())
    return false;
  // The negation gives, for example, scroll(1) for notches of -1.
  play->scroll(-notches);
  return true;
}

void WorldScreen::keyReleased(const OIS::KeyEvent& event) { handButton(event.key, false); }

void WorldScreen::mouseReleased(OIS::MouseButtonID button) { handButton(button, false); }

bool WorldScreen::handButton(const Client::ButtonBinding& button, bool pressed) {
  const Client::KeyBindings& keys = m_client.settings().keys;
  if (button == keys.dig) {
    m_digHeld = pressed;
    // The latch is only set here; a release leaves it for handButtons to read.
    m_presses.dig = m_presses.dig || pressed;
    return true;
  }
  if (button == keys.place) {
    m_presses.place = m_presses.place || pressed;
    return true;
  }
  return false;
}

PlayerBody::Controls WorldScreen::movement() const {
  const Client::KeyBindings& keys = m_client.settings().keys;
  const Shell& shell = m_client.shell();
  PlayerBody::Controls controls;
  // Forward wins over back, and left over right, when both keys are held; they do not cancel each
  // other.
  if (shell.isKeyDown(keys.movement[Client::Forward]))
    controls.forward = 1;
  else if (shell.isKeyDown(keys.movement[Client::Back]))
    controls.forward = -1;
  if (shell.isKeyDown(keys.movement[Client::Left]))
    controls.strafe = 1;
  else if (shell.isKeyDown(keys.movement[Client::Right]))
    controls.strafe = -1;
  controls.jump = shell.isKeyDown(keys.movement[Client::Jump]);
  controls.run = shell.isKeyDown(keys.run);
  return controls;
}

Hand::Buttons WorldScreen::handButtons() const {
  Hand::Buttons buttons;
  buttons.dig = m_digHeld || m_presses.dig;
  buttons.place = m_presses.place;
  return buttons;
}
