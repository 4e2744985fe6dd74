// The keys that work with any screen up, and what each screen takes: the
// world at the bottom, the chat line, the inventory's window and the death
// screen over it. Against a server played by the test, in a real window.

#include <filesystem>
#include <functional>

#include "DrawnPageTest.h"
#include "render/HealthView.h"
#include "render/WindowScreenView.h"

namespace {

enum class Up { World, Chat, Window, Death };

const char* name(Up up) {
  static const char* const names[] = {"the world", "the chat line", "a window", "the death screen"};
  return names[static_cast<int>(up)];
}

const Up AllScreens[] = {Up::World, Up::Chat, Up::Window, Up::Death};

class ScreenRoutes : public DrawnPageTest {
protected:
  void press(OIS::KeyCode key, unsigned int text = 0) {
    m_page->shell().keyPressed(OIS::KeyEvent(nullptr, key, text));
  }

  // A new connection with the screen up, and nothing else.
  void bringUp(Up up) {
    if (m_page->hudState().chatInput().isOpen())
      press(OIS::KC_ESCAPE);
    if (m_page->connected()) {
      m_page->connectToServer();
      acceptConnection();
      playLogIn();
    } else {
      connectAndLogIn();
    }
    pumpUntil([&] { return m_page->play() && !m_page->screenOpen(); });
    switch (up) {
    case Up::World:
      break;
    case Up::Chat:
      press(OIS::KC_T, 't');
      break;
    case Up::Window:
      press(OIS::KC_E, 'e');
      break;
    case Up::Death: {
      TSPackets::UpdateHealth health;
      health.health = 0;
      serverSend(health);
      pumpUntil([&] { return m_page->health().dead(); });
      break;
    }
    }
    tick();
    ASSERT_EQ(m_page->hudState().chatInput().isOpen(), up == Up::Chat) << name(up);
    ASSERT_EQ(m_page->screenOpen(), up == Up::Window) << name(up);
  }

  std::size_t screenshots() const {
    std::size_t found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
      found += entry.path().filename().string().rfind("screenshot", 0) == 0;
    return found;
  }
};

// F3 shows and hides the information panel, and F9 takes a picture, with
// any screen up.
TEST_F(ScreenRoutes, FunctionKeysWorkWithAnyScreen) {
  for (Up up : AllScreens) {
    SCOPED_TRACE(name(up));
    bringUp(up);
    const bool shown = m_page->hudState().infoShown();
    press(OIS::KC_F3);
    EXPECT_NE(m_page->hudState().infoShown(), shown);
    const std::size_t before = screenshots();
    press(OIS::KC_F9);
    tick();
    EXPECT_EQ(screenshots(), before + 1);
  }
}

// The quit key says goodbye and quits with any screen up, but the chat
// line, where it types.
TEST_F(ScreenRoutes, TheQuitKeyQuitsUnlessItTypes) {
  for (Up up : AllScreens) {
    SCOPED_TRACE(name(up));
    bringUp(up);
    press(OIS::KC_0, '0');
    if (up == Up::Chat) {
      EXPECT_EQ(m_page->hudState().chatInput().text(), U"0");
      EXPECT_TRUE(m_page->connected());
    } else {
      EXPECT_EQ(serverReceiveAfterReports<TSPackets::Disconnect>().reason, "disconnect ferrowick");
      EXPECT_FALSE(m_page->connected());
    }
  }
}

// What the chat key and Escape do under each screen: a window keeps them
// (Escape closes it, and the server hears of it), the chat line types or
// drops the line, the world and the death screen open the chat line.
TEST_F(ScreenRoutes, ChatAndEscapeGoToTheTopScreenThatTakesThem) {
  for (Up up : AllScreens) {
    SCOPED_TRACE(name(up));
    bringUp(up);
    press(OIS::KC_T, 't');
    EXPECT_EQ(m_page->hudState().chatInput().isOpen(), up != Up::Window);
    if (up == Up::Chat) {
      EXPECT_EQ(m_page->hudState().chatInput().text(), U"t");
    }
    press(OIS::KC_ESCAPE);
    EXPECT_FALSE(m_page->hudState().chatInput().isOpen());
    if (up == Up::Window) {
      EXPECT_EQ(serverReceiveAfterReports<TSPackets::CloseWindow>().windowId, 0);
      EXPECT_FALSE(m_page->screenOpen());
    }
    tick();
    nudge();
    EXPECT_TRUE(clientIsQuiet());
  }
}

// A click goes to the window's slots, or to the death screen's button.
TEST_F(ScreenRoutes, ClicksGoToTheTopScreen) {
  const auto click = [&](ImVec2 point) {
    unsigned long window = 0;
    m_page->shell().window()->getCustomAttribute("WINDOW", &window);
    xdotool({"mousemove", "--sync", "--window", std::to_string(window),
             std::to_string(int(point.x)), std::to_string(int(point.y))});
    m_page->shell().mousePressed(OIS::MouseEvent(nullptr, OIS::MouseState()), OIS::MB_Left);
    m_page->shell().mouseReleased(OIS::MouseEvent(nullptr, OIS::MouseState()), OIS::MB_Left);
    tick();
  };
  const ImVec2 display(800, 600);
  bringUp(Up::Window);
  const WindowLayout layout = layoutWindow(WindowKind::Player, Inventory::PlayerSlots, display);
  const ImVec2 slot = layout.slots.at(Inventory::MainFirst).min;
  click(ImVec2(slot.x + layout.slotSize / 2, slot.y + layout.slotSize / 2));
  EXPECT_EQ(serverReceiveAfterReports<TSPackets::WindowClick>().slot, Inventory::MainFirst);

  bringUp(Up::Death);
  const ButtonArea button = respawnButton(display);
  click(ImVec2((button.min.x + button.max.x) / 2, (button.min.y + button.max.y) / 2));
  EXPECT_EQ(serverReceiveAfterReports<TSPackets::Respawn>().mapSeed, 99);
}

} // namespace
