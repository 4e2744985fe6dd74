#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ClientLog.h"
#include "ClientProcess.h"
#include "ImageStatistics.h"
#include "ScriptedWorld.h"
#include "WaitFor.h"

namespace {

using namespace std::chrono_literals;

double horizontalDistance(const PositionReport& a, const PositionReport& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// The real binary in its own working directory against a scripted server:
// connect on "8", receive a world and mobs, answer keep-alives, report the
// position every tick, walk, take a screenshot, quit on "0".
TEST(ClientEndToEnd, ConnectsPlaysAndQuits) {
  ScriptedWorld server;
  server.start();
  ClientProcess client(server.port());
  client.start();

  ASSERT_TRUE(xdotool("search --sync --onlyvisible --name Ferrowick")) << client.errors();
  // The keys go to the client once its loop draws.
  ASSERT_TRUE(client.awaitLine("frame ", 60s)) << client.errors();
  ASSERT_TRUE(xdotool("key 8"));

  ASSERT_TRUE(waitFor([&] { return server.reports().size() >= 20; }, 60s))
      << server.failure() << "\n" << client.output() << client.errors();
  EXPECT_EQ(server.userName(), "Walker");
  ASSERT_TRUE(waitFor([&] { return !server.keepAliveEchoes().empty(); }, 10s));

  // Walking forward moves the reported position.
  const PositionReport standing = server.reports().back();
  ASSERT_TRUE(xdotool("keydown w"));
  const bool moved = waitFor(
      [&] { return horizontalDistance(standing, server.reports().back()) > 2.0; }, 30s);
  ASSERT_TRUE(xdotool("keyup w"));
  EXPECT_TRUE(moved);
  const PositionReport walked = server.reports().back();
  EXPECT_NEAR(walked.stance - walked.y, 1.62, 1e-4);

  ASSERT_TRUE(xdotool("key F9"));
  ASSERT_TRUE(client.awaitLine("screenshot written to ", 10s)) << client.errors();
  const ImageStatistics shot = jpegStatistics(client.filesStartingWith("screenshot").front());
  EXPECT_EQ(shot.width, 800);
  EXPECT_TRUE(showsTexturedWorld(shot)) << shot;

  ASSERT_TRUE(xdotool("key 0"));
  const std::optional<int> status = client.waitForExit(30s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0) << client.errors();
  ASSERT_TRUE(waitFor([&] { return server.disconnectReason() == "disconnect ferrowick"; }, 5s));
  EXPECT_EQ(server.failure(), "");

  const std::string output = client.output();
  EXPECT_NE(output.find("received spawn position: 8, "), std::string::npos) << output;
  EXPECT_NE(output.find("received pos and look packet:"), std::string::npos);
  // A report for every tick from the spawn point on, besides the echo of
  // the position: every report before the goodbye has been read. How many
  // ticks a second the loop runs is a figure of the end-to-end benchmark.
  EXPECT_EQ(server.reports().size(), 1 + tickLinesAfter(output, "received spawn position: "));
  const std::vector<int> echoes = server.keepAliveEchoes();
  EXPECT_TRUE(std::is_sorted(echoes.begin(), echoes.end()));
}

} // namespace
