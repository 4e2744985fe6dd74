/*
 * Keeps the open screens ordered by layer, lowest first, and offers input from the top down. A
 * press stops at the first screen that takes it or that covers those below it. Releases go to
 * every screen, so a button is let go wherever its press landed. update lets each screen refresh
 * and removes those that report themselves closed, while dropClosed removes the screens whose
 * isOpen is false.
 */
#include "screens/ScreenStack.h"

#include <algorithm>

void ScreenStack::push(std::unique_ptr<Screen> screen) {
  // A new screen goes before the first screen of a higher layer, so among equal layers the newest
  // sits highest: with layers 0,2,2, a new 2 lands after both 2s.
  const auto above = std::find_if(m_screens.begin(), m_screens.end(),
                                  [&](const std::unique_ptr<Screen>& open) {
                                    return open->layer() > screen->layer();
                                  });
  m_screens.insert(above, std::move(screen));
}

Screen* ScreenStack::find(Screen::Layer layer) const {
  for (const std::unique_ptr<Screen>& screen : m_screens)
    if (screen->layer() == layer)
      return screen.get();
  return nullptr;
}

bool ScreenStack::covered() const {
  return std::any_of(m_screens.begin(), m_screens.end(),
                     [](const std::unique_ptr<Screen>& screen) { return screen->covers(); });
}

bool ScreenStack::freesPointer() const {
  return std::any_of(m_screens.begin(), m_screens.end(),
                     [](const std::unique_ptr<Screen>& screen) { return screen->freesPointer(); });
}

bool ScreenStack::route(const std::function<bool(Screen&)>& offer, bool passes) {
  // A screen may open or close another while it takes the event: the
  // stack is walked as it was.
  std::vector<Screen*> screens;
  for (const std::unique_ptr<Screen>& screen : m_screens)
    screens.push_back(screen.get());
  // The reverse walk offers the event to the highest layer first.
  for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen) {
    if (offer(**screen))
      return true;
    // A covering screen ends the walk as if it had taken the event, unless passes lets the event
    // reach the screens below.
    if ((*screen)->covers() && !passes)
      return true;
  }
  return false;
}

bool ScreenStack::keyPressed(const OIS::KeyEvent& event) {
  // m_everywhere decides, per key, whether the key may pass covering screens; mouse events never
  // do.
  return route([&](Screen& screen) { return screen.keyPressed(event); }, m_everywhere(event));
}

bool ScreenStack::mousePressed(OIS::MouseButtonID button) {
  return route([&](Screen& screen) { return screen.mousePressed(button); }, false);
}

bool ScreenStack::mouseWheel(int notches) {
  return route([&](Screen& screen) { return screen.mouseWheel(notches); }, false);
}

void ScreenStack::keyReleased(const OIS::KeyEvent& event) {
  for (const std::unique_ptr<Screen>& screen : m_screens)
    screen->keyReleased(event);
}

void ScreenStack::mouseReleased(OIS::MouseButtonID button) {
  for (const std::unique_ptr<Screen>& screen : m_screens)
    screen->mouseReleased(button);
}

void ScreenStack::update() {
  // Closed screens are collected first and erased afterwards, so the vector is not changed while
  // update is still being called on the others.
  std::vector<Screen*> closed;
  for (const std::unique_ptr<Screen>& screen : m_screens)
    if (!screen->update())
      closed.push_back(screen.get());
  m_screens.erase(std::remove_if(m_screens.begin(), m_screens.end(),
                                 [&](const std::unique_ptr<Screen>& screen) {
                                   return std::find(closed.begin(), closed.end(), screen.get()) !=
                                          closed.end();
                                 }),
                  m_screens.end());
}

void ScreenStack::dropClosed() {
  m_screens.erase(std::remove_if(m_screens.begin(), m_screens.end(),
                                 [](const std::unique_ptr<Screen>& screen) {
                                   return !screen->isOpen();
                                 }),
                  m_screens.end());
}
