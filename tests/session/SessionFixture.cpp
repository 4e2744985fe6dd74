/*
 * Drives a ClientSession against the test's played server on the test's own io_service. The
 * constructor registers this object as listener and counts chat messages. sync uses a chat marker
 * as a barrier, because every packet sent before it has been handled once the marker is counted.
 * pump runs the loop in 2 ms slices and sleeps 1 ms when nothing ran, so waits do not spin.
 */
#include "SessionFixture.h"

#include <thread>

SessionTest::SessionTest() : m_session(std::make_unique<ClientSession>(m_io)) {
  m_session->setListener(this);
  m_session->dispatch().on<TSPackets::ChatMessage>(
      "chat", [this](const TSPackets::ChatMessage&) { ++m_chats; });
}

void SessionTest::pump() {
  m_io.restart();
  if (m_io.run_for(std::chrono::milliseconds(2)) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SessionTest::connectAndLogIn() {
  // Counting from the logins seen so far makes the wait end at exactly one new login, even when
  // the fixture has logged in before.
  const int logins = m_logins;
  m_session->connect("127.0.0.1", port(), "Tester", "");
  acceptConnection();
  playLogIn();
  pumpUntil([&] { return m_logins == logins + 1; });
}

void SessionTest::sync() {
  const int chats = m_chats;
  TSPackets::ChatMessage marker;
  marker.message = "sync";
  serverSend(marker);
  pumpUntil([&] { return m_chats > chats; });
}

bool SessionTest::clientIsQuiet() {
  sync();
  return unreadBytes() == 0;
}

void SessionTest::nudge() {
  TSPackets::TimeUpdate time;
  time.time = m_session->serverTime();
  serverSend(time);
}

void SessionTest::report(double x, double feetY, double z) {
  m_session->report({x, feetY, z, ClientSession::Look()});
}

TSPackets::PlayerPosAndLook SessionTest::correction(double x, double y, double z) {
  TSPackets::PlayerPosAndLook packet;
  packet.x = x;
  packet.y = y;
  packet.stance = y + 1.62;
  packet.z = z;
  return packet;
}
