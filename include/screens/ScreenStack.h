#ifndef SCREENS_SCREEN_STACK_H
#define SCREENS_SCREEN_STACK_H

// The client's screens, the world at the bottom, and the one router of the
// keys and clicks through them: the top screen takes a key or a click
// first, then the one below; what no screen takes goes back to the render
// shell. A screen that covers the world lets through to the screens below
// only the keys that work everywhere.

#include <functional>
#include <memory>
#include <vector>

#include "screens/Screen.h"

class ScreenStack {
public:
  // Whether a key works whatever covers the world.
  using Everywhere = std::function<bool(const OIS::KeyEvent&)>;

  explicit ScreenStack(Everywhere everywhere) : m_everywhere(std::move(everywhere)) {}

  // Above the screens of its layer and the lower ones.
  void push(std::unique_ptr<Screen> screen);
  // The open screen of the layer; null when there is none.
  Screen* find(Screen::Layer layer) const;
  bool contains(Screen::Layer layer) const { return find(layer) != nullptr; }
  // Whether a screen covers the world: the world's keys then move nothing.
  bool covered() const;
  bool freesPointer() const;

  // True when a screen took it.
  bool keyPressed(const OIS::KeyEvent& event);
  bool mousePressed(OIS::MouseButtonID button);
  bool mouseWheel(int notches);
  void keyReleased(const OIS::KeyEvent& event);
  void mouseReleased(OIS::MouseButtonID button);

  // Once a frame: each screen shows itself, bottom first; those that have
  // closed are dropped.
  void update();
  // Drops the screens that have closed.
  void dropClosed();

private:
  // Offers the event to the screens from the top down until one takes it;
  // a covering screen lets through only what `passes` allows.
  bool route(const std::function<bool(Screen&)>& offer, bool passes);

  Everywhere m_everywhere;
  // Bottom first.
  std::vector<std::unique_ptr<Screen>> m_screens;
};

#endif
