#ifndef SCREENS_SCREEN_H
#define SCREENS_SCREEN_H

// One screen of the client: the world, the chat line, a window over the
// world, the death screen. Screens lie on a stack (ScreenStack.h): the top
// one takes a key or a click first, then the one below, down to the world;
// the render shell gets what no screen takes.

#include <OISKeyboard.h>
#include <OISMouse.h>

// F1 to F12: they keep their meaning whatever screen is up.
inline bool isFunctionKey(OIS::KeyCode key) {
  return (key >= OIS::KC_F1 && key <= OIS::KC_F10) || key == OIS::KC_F11 || key == OIS::KC_F12;
}

class Screen {
public:
  // Where a screen lies on the stack: above the screens of lower layers,
  // whenever it opens.
  enum class Layer { World, Death, Window, Chat };

  virtual ~Screen() = default;

  virtual Layer layer() const = 0;
  // True when the screen took the key or the click.
  virtual bool keyPressed(const OIS::KeyEvent& event) = 0;
  virtual bool mousePressed(OIS::MouseButtonID button) {
    static_cast<void>(button);
    return false;
  }
  // The wheel turned by whole notches, positive away from the player.
  virtual bool mouseWheel(int notches) {
    static_cast<void>(notches);
    return false;
  }
  // Releases reach every screen: what a screen below holds (a dig) ends
  // whatever opened above it.
  virtual void keyReleased(const OIS::KeyEvent& event) { static_cast<void>(event); }
  virtual void mouseReleased(OIS::MouseButtonID button) { static_cast<void>(button); }

  // A screen that covers the world (a window, the chat line) keeps from the
  // screens below every key and click it does not take, except those that
  // work everywhere (the function keys and the quit key).
  virtual bool covers() const { return false; }
  // Whether the pointer is free, shown and not held in the window, while
  // the screen is up.
  virtual bool freesPointer() const { return false; }
  // False once the screen has closed: the stack drops it.
  virtual bool isOpen() const { return true; }
  // Once a frame before drawing: hands what it shows to the display, and
  // says whether it is still open.
  virtual bool update() { return isOpen(); }
};

#endif
