/*
 * The input half of the shell. It builds and tears down the OIS keyboard and mouse for the render
 * window, passes their events on to the listener, and turns mouse motion into camera look.
 * createInputSystem always destroys any earlier system first, so it can run again to switch the
 * pointer between grabbed and free. applyPointerMode makes that switch between captures whenever
 * the wanted mode differs from the current one. Key presses the listener declines drive debugging
 * keys for texture filtering, polygon mode, texture reloading and screenshots. Key and button
 * queries answer false while no input system exists.
 */
#include <string>

#include "render/Shell.h"
#include "render/XWindowPointer.h"

void Shell::setTextureFiltering(Ogre::TextureFilterOptions filtering, unsigned int anisotropy) {
  Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
  materials.setDefaultTextureFiltering(filtering);
  materials.setDefaultAnisotropy(anisotropy);
}

namespace {
// Normalised viewport coordinate 0.004 per pixel of motion from the centre.
float lookOffset(double relative) { return static_cast<float>(0.5 + (relative / 50.0) * 0.2); }

// X11 reports 120 a notch; a smaller turn still counts as one.
int wheelNotches(int relative) {
  // Integer division truncates toward zero, so 240 gives 2 and -360 gives -3, while 60 gives 0.
  const int notches = relative / 120;
  // A turn smaller than a notch, such as 60 or -30, becomes 1 or -1; this is only reached when the
  // motion is nonzero, since mouseMoved calls it only then.
  return notches != 0 ? notches : (relative > 0 ? 1 : -1);
}
}  // namespace

// Tearing down the old system first lets this be called again to change the pointer mode.
void Shell::createInputSystem(bool pointerFree) {
  destroyInputSystem();

  unsigned long windowHandle = 0;
  m_window->getCustomAttribute("WINDOW", &windowHandle);
  OIS::ParamList parameters;
  parameters.insert({"WINDOW", std::to_string(windowHandle)});
  // By default OIS grabs and hides the X11 pointer; a free pointer turns both off.
  if (pointerFree) {
    parameters.insert({"x11_mouse_grab", "false"});
    parameters.insert({"x11_mouse_hide", "false"});
  }

  m_inputManager = OIS::InputManager::createInputSystem(parameters);
  // Both devices are buffered (true), so a capture delivers their events to the callbacks set
  // below.
  m_keyboard = static_cast<OIS::Keyboard*>(m_inputManager->createInputObject(OIS::OISKeyboard, true));
  m_mouse = static_cast<OIS::Mouse*>(m_inputManager->createInputObject(OIS::OISMouse, true));
  m_mouse->setEventCallback(this);
  m_keyboard->setEventCallback(this);
}

void Shell::destroyInputSystem() {
  if (!m_inputManager) {
    return;
  }
  // The devices are released before the manager that created them, and the members are nulled so
  // that later checks see no system.
  m_inputManager->destroyInputObject(m_mouse);
  m_inputManager->destroyInputObject(m_keyboard);
  OIS::InputManager::destroyInputSystem(m_inputManager);
  m_inputManager = nullptr;
  m_mouse = nullptr;
  m_keyboard = nullptr;
}

bool Shell::keyPressed(const OIS::KeyEvent& event) {
  // The listener gets the first say; only keys it does not take reach the debugging keys.
  if (m_listener && m_listener->keyPressed(event)) {
    return true;
  }
  switch (event.key) {
    case OIS::KC_F1: setTextureFiltering(Ogre::TFO_TRILINEAR, 1); break;
    case OIS::KC_F2: setTextureFiltering(Ogre::TFO_ANISOTROPIC, 8); break;
    case OIS::KC_F3: setTextureFiltering(Ogre::TFO_NONE, 1); break;
    case OIS::KC_F4: setTextureFiltering(Ogre::TFO_BILINEAR, 1); break;
    case OIS::KC_F5: m_camera->setPolygonMode(Ogre::PM_WIREFRAME); break;
    case OIS::KC_F6: m_camera->setPolygonMode(Ogre::PM_POINTS); break;
    case OIS::KC_F7: m_camera->setPolygonMode(Ogre::PM_SOLID); break;
    case OIS::KC_F8: Ogre::TextureManager::getSingleton().reloadAll(true); break;
    case OIS::KC_F9: requestScreenshot(); break;
    default: break;
  }
  return true;
}

bool Shell::keyReleased(const OIS::KeyEvent& event) {
  if (m_listener) {
    m_listener->keyReleased(event);
  }
  return true;
}

bool Shell::mouseMoved(const OIS::MouseEvent& event) {
  const OIS::MouseState& state = event.state;
  if (state.Z.rel != 0 && m_listener) {
    m_listener->mouseWheel(wheelNotches(state.Z.rel));
  }
  if (m_pointerFree || (state.X.rel == 0 && state.Y.rel == 0)) {
    return true;  // a free pointer or the wheel alone: no look, no rounding drift
  }
  // Inverted look negates the vertical motion before the sensitivity scales it.
  const double down = m_invertedLook ? -state.Y.rel : state.Y.rel;
  // The camera is aimed through a viewport point offset from the centre by the scaled motion. For
  // example, 25 pixels right at sensitivity 1 gives x = 0.5 + 0.5 * 0.2 = 0.6, and the camera
  // turns to look along that ray.
  Ogre::Ray ray = m_camera->getCameraToViewportRay(lookOffset(state.X.rel * m_lookSensitivity),
                                                   lookOffset(down * m_lookSensitivity));
  setCameraDirection(ray.getDirection());
  return true;
}

bool Shell::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID id) {
  if (m_listener) {
    m_listener->mousePressed(id);
  }
  return true;
}

bool Shell::mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID id) {
  if (m_listener) {
    m_listener->mouseReleased(id);
  }
  return true;
}

// Between captures, so that no input object is destroyed inside its own
// callback.
void Shell::applyPointerMode() {
  // Nothing to do when the mode already matches, when there is no input system to rebuild, or when
  // the window is closed.
  if (m_pointerWanted == m_pointerFree || !m_inputManager || m_window->isClosed()) {
    return;
  }
  createInputSystem(m_pointerWanted);
  m_pointerFree = m_pointerWanted;
  if (m_pointerFree) {
    void* display = nullptr;
    unsigned long window = 0;
    m_window->getCustomAttribute("XDISPLAY", &display);
    m_window->getCustomAttribute("WINDOW", &window);
    // A freed pointer starts at the window's centre.
    warpPointer(display, window,
                {static_cast<int>(m_window->getWidth() / 2), static_cast<int>(m_window->getHeight() / 2)});
  }
}

std::optional<Ogre::Vector2> Shell::pointerPosition() const {
  void* display = nullptr;
  unsigned long window = 0;
  m_window->getCustomAttribute("XDISPLAY", &display);
  m_window->getCustomAttribute("WINDOW", &window);
  const std::optional<PointerPosition> pointer = queryPointer(display, window);
  // An empty answer from queryPointer passes on as an empty position.
  if (!pointer) {
    return std::nullopt;
  }
  return Ogre::Vector2(static_cast<float>(pointer->x), static_cast<float>(pointer->y));
}

bool Shell::isKeyDown(const OIS::KeyCode& key) const {
  // Testing m_inputManager first keeps the keyboard pointer, which is null without an input
  // system, from being used.
  return m_inputManager && m_keyboard->isKeyDown(key);
}

bool Shell::isMouseButtonDown(const OIS::MouseButtonID& button) const {
  return m_inputManager && m_mouse->getMouseState().buttonDown(button);
}
