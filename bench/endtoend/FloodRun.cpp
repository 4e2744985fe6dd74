/*
 * Runs the flood case: a SessionServer scripted by floodWithFarChunks, the real client started
 * with a config that points it at that server's port, and the client's timed output lines.
 * runFlood waits for the window, presses key 8, then waits for the client's position line and for
 * the server to pause after the nearby columns. It then takes the start time and resumes the
 * server, so the far chunks go out, and takes the end time from the chat line sent after them. The
 * tick lines from that start until AfterFlood past the end are measured, and key 0 asks the client
 * to quit.
 */
#include "FloodRun.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "LocalRun.h"
#include "SessionServer.h"
#include "TimingLines.h"

namespace {

using namespace std::chrono_literals;

// The number of far chunks sent, also printed in the heading.
const int Flood = 250000;
// The longest wait for any one step before the run is given up with an error.
const std::chrono::seconds StepLimit(120);
// The ticks are followed this long after the flood's end.
const std::chrono::seconds AfterFlood(2);

std::string floodConfig(unsigned short port) {
  // Hostname and Port send the client to the scripted server on this machine, at the port it was
  // given.
  return "[Controls]\nPreconfigured=wasd\n\n[Graphics]\nfov=90\nFiltering=bilinear\n\n"
         "[Player]\nName=Bench\nPassword=\n\n[Server]\nHostname=127.0.0.1\nPort=" +
         std::to_string(port) + "\n\n[Diagnostics]\nTimings=yes\n";
}

// The player on the ground of 3 x 3 columns; once resumed, the flood in one
// write.
void floodWithFarChunks(SessionServer& server) {
  server.placePlayerAboveGround();
  for (int x = -1; x <= 1; ++x)
    for (int z = -1; z <= 1; ++z)
      server.sendColumn(x, z);
  // The pause holds the flood back until runFlood has taken its start time and calls resume.
  server.pause();
  server.sendFarChunks(Flood);
  // Sent right after the flood, so the client's "Chat: flooded" line gives the time the flood
  // ended.
  TSPackets::ChatMessage done;
  done.message = "flooded";
  server.send(done);
}

struct FloodRecord {
  Clock::time_point start;
  Clock::time_point end;
  std::size_t ticks = 0;
  // The longest time from the end of a tick to the start of the next.
  long longestBetweenMicros = 0;
};

// The ticks whose lines came from the flood's start to some time after its
// end; a tick started its own duration before its line came.
void measureTicks(const std::vector<TimedLine>& lines, FloodRecord& record) {
  std::optional<TickRecord> previous;
  for (const TimedLine& line : lines) {
    const std::optional<TickRecord> tick = parseTick(line);
    // Ticks logged before the start or later than AfterFlood past the end are skipped, as are
    // lines that parseTick does not read as a tick.
    if (!tick || tick->time < record.start || tick->time > record.end + AfterFlood)
      continue;
    ++record.ticks;
    if (previous) {
      const auto between = std::chrono::duration_cast<std::chrono::microseconds>(
                               tick->time - previous->time)
                               .count() -
                           tick->micros;
      record.longestBetweenMicros = std::max(record.longestBetweenMicros, long(between));
    }
    previous = tick;
  }
}

// True when any line contains `text`. The first such line's time is stored in `when` when one is
// given.
bool said(const std::vector<TimedLine>& lines, const std::string& text,
          Clock::time_point* when = nullptr) {
  const auto line = std::find_if(lines.begin(), lines.end(), [&](const TimedLine& timed) {
    return timed.text.find(text) != std::string::npos;
  });
  if (line != lines.end() && when)
    *when = line->time;
  return line != lines.end();
}

FloodRecord runFlood() {
  SessionServer server(floodWithFarChunks);
  ClientProcess client(floodConfig(server.port()));
  ClientLines lines(client);
  const auto nothing = [] {};
  // Throws with the last 20 lines when `text` has not appeared within StepLimit.
  const auto waitFor = [&](const std::string& text, Clock::time_point* when = nullptr) {
    if (!lines.waitUntil([&] { return said(lines.lines(), text, when); }, Clock::now() + StepLimit,
                         nothing))
      throw std::runtime_error("the client did not say \"" + text + "\":\n" + lines.tail(20));
  };
  if (!xdotool("search --sync --onlyvisible --name Ferrowick"))
    throw std::runtime_error("the client's window did not show:\n" + client.errors());
  // Waits until the client has printed a frame line before pressing a key.
  waitFor("frame ");
  if (!xdotool("key 8"))
    throw std::runtime_error("xdotool cannot press 8");
  waitFor("received pos and look packet:");
  // The server pauses after the nearby columns. Waiting for that means the flood has not started
  // yet.
  if (!lines.waitUntil([&] { return server.paused(); }, Clock::now() + StepLimit, nothing))
    throw std::runtime_error("the server did not send the world: " + server.failure());
  FloodRecord record;
  // Taken before resume, so the whole flood falls after the start.
  record.start = Clock::now();
  server.resume();
  waitFor("Chat: flooded", &record.end);
  const Clock::time_point after = record.end + AfterFlood;
  // Waits out AfterFlood so that the ticks after the end are among the lines measured.
  lines.waitUntil([&] { return Clock::now() >= after; }, after + 1s, nothing);
  measureTicks(lines.lines(), record);
  // The client's exit is awaited only when the key press went through.
  if (xdotool("key 0"))
    client.waitForExit(20s);
  return record;
}

} // namespace

bool benchFlood() {
  std::printf("flood: %d Prechunks far from the player, in one write, once the world around "
              "the player is there\n",
              Flood);
  try {
    const FloodRecord record = runFlood();
    // The first figure is the time from resume until the chat line.
    std::printf("  turned away in %.2f s; %zu ticks from its start to %lld s after its end; the "
                "longest time from a tick's end to the next start %.1f ms\n",
                std::chrono::duration<double>(record.end - record.start).count(), record.ticks,
                static_cast<long long>(AfterFlood.count()), record.longestBetweenMicros / 1e3);
    return true;
  } catch (const std::exception& error) {
    std::printf("  no figures: %s\n", error.what());
    return false;
  }
}
