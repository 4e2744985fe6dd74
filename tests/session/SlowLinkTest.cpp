// The client over a slow link: the window goes on while packets trickle in
// (also while one of them is known to be incomplete), the quit key works in
// the middle of a packet, and a server that stops inside a packet is given up
// after the stall time. How long the ticks pause over a slow link is a figure
// of the end-to-end benchmark (--slow-link).

#include <gtest/gtest.h>

#include <future>

#include "ClientRun.h"
#include "SessionServer.h"
#include "SlowLinkProxy.h"
#include "WaitFor.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Places the player, sends a column, then half of the next one, and stalls.
// `halfStarts` is when the half began to leave.
void stopInsideAColumn(SessionServer& server, std::promise<Clock::time_point>& halfStarts) {
  server.placePlayerAboveGround();
  server.sendColumn(0, 0);
  const std::string column = SessionServer::columnBytes(1, 0);
  halfStarts.set_value(Clock::now());
  server.sendBytes(column.substr(0, column.size() / 2));
  server.stall();
}

// Whether the client ticks five more times.
bool ticksGoOn(const ClientProcess& client) {
  TickWatch ticks(client);
  ticks.update();
  const std::size_t before = ticks.count();
  return waitFor(
      [&] {
        ticks.update();
        return ticks.count() >= before + 5;
      },
      30s);
}

// Waits until everything the server has sent has passed the link while the
// server holds back the rest: the client holds the start of a packet
// whose end does not come.
bool awaitHeldBack(const SessionServer& server, const SlowLinkProxy& link) {
  return waitFor(
      [&] {
        return (server.stalled() || server.paused()) &&
               link.bytesToClient() == server.bytesSent();
      },
      60s);
}

TEST(SlowLink, TicksGoOnWhileTheWorldTricklesIn) {
  SessionServer server([](SessionServer& s) {
    s.placePlayerAboveGround();
    for (int x = -1; x <= 1; ++x)
      for (int z = -1; z <= 1; ++z) {
        if (x != 0 || z != 0) {
          s.sendColumn(x, z);
          continue;
        }
        // The middle column waits half-way for the test.
        const std::string column = SessionServer::columnBytes(x, z);
        TSPackets::Prechunk announce;
        announce.chunkX = x;
        announce.chunkZ = z;
        announce.mode = 1;
        s.send(announce);
        s.sendBytes(column.substr(0, column.size() / 2));
        s.pause();
        s.sendBytes(column.substr(column.size() / 2));
      }
    TSPackets::ChatMessage done;
    done.message = "streamed";
    s.send(done);
  });
  // 2.5 KiB/s: each column takes most of a second to arrive.
  SlowLinkProxy link(server.port(), 256, 100ms);
  ClientProcess client(sessionConfig(link.port()));
  ASSERT_TRUE(startAndConnect(client)) << client.errors();

  // A loop that waited for the world would tick no more until the column is
  // whole.
  ASSERT_TRUE(awaitHeldBack(server, link)) << server.failure();
  EXPECT_TRUE(ticksGoOn(client));
  server.resume();
  ASSERT_TRUE(client.awaitLine("Chat: streamed", 90s)) << server.failure() << "\n"
                                                       << client.errors();
  EXPECT_EQ(quitWithKey(client), 0) << client.errors();
  EXPECT_EQ(server.failure(), "");
}

TEST(SlowLink, QuitKeyWorksWhileAPacketIsIncomplete) {
  std::promise<Clock::time_point> halfStarts;
  SessionServer server([&](SessionServer& s) { stopInsideAColumn(s, halfStarts); });
  SlowLinkProxy link(server.port(), 2048, 20ms);
  ClientProcess client(sessionConfig(link.port()));
  ASSERT_TRUE(startAndConnect(client)) << client.errors();
  ASSERT_TRUE(awaitHeldBack(server, link)) << server.failure();

  EXPECT_TRUE(ticksGoOn(client));
  // Within the quit's limit, far below the stall time that would end the
  // session otherwise.
  EXPECT_EQ(quitWithKey(client), 0) << client.errors();
  EXPECT_TRUE(waitFor([&] { return server.disconnectReason() == "disconnect ferrowick"; }, 5s));
}

TEST(SlowLink, StalledPacketEndsTheSessionAfterTheStallTime) {
  std::promise<Clock::time_point> halfStarts;
  SessionServer server([&](SessionServer& s) { stopInsideAColumn(s, halfStarts); });
  SlowLinkProxy link(server.port(), 2048, 20ms);
  ClientProcess client(sessionConfig(link.port(), 2));
  ASSERT_TRUE(startAndConnect(client)) << client.errors();
  ASSERT_TRUE(awaitHeldBack(server, link)) << server.failure();

  const std::string line = "connection stalled: message 0x33 incomplete after 2 s";
  ASSERT_TRUE(waitFor([&] { return client.errors().find(line) != std::string::npos; }, 30s))
      << client.errors();
  // The packet's first byte left after the half began to: the stall time
  // runs from its arrival.
  EXPECT_GE(Clock::now() - halfStarts.get_future().get(), 2s);

  // The window stays; the session is over.
  EXPECT_TRUE(ticksGoOn(client));
  EXPECT_EQ(quitWithKey(client), 0) << client.errors();
}

} // namespace
