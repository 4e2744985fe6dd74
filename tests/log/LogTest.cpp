#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "OutputCapture.h"
#include "log/Log.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int PerThread = 2000;

// What happened goes to standard output, faults to standard error, one line
// each, with the values as the stream would write them.
TEST(Log, EachLevelWritesWholeLinesToItsStream) {
  OutputCapture capture;
  const std::size_t infos = loggedLines(LogLevel::Info);
  const std::size_t errors = loggedLines(LogLevel::Error);
  logInfo() << "connected to: " << "127.0.0.1:" << 25565;
  logError() << std::hex << std::showbase << "unknown message type received: " << 255u;
  logInfo() << "after a hexadecimal line: " << 255;
  {
    LogLine line(LogLevel::Info);
    line << "built";
    line << " in parts";
  }
  EXPECT_EQ(capture.out(), (Lines{"connected to: 127.0.0.1:25565", "after a hexadecimal line: 255",
                                  "built in parts"}));
  EXPECT_EQ(capture.err(), (Lines{"unknown message type received: 0xff"}));
  EXPECT_EQ(loggedLines(LogLevel::Info), infos + 3);
  EXPECT_EQ(loggedLines(LogLevel::Error), errors + 1);
}

// The mesh worker writes while the loop does: their lines never run into
// each other.
TEST(Log, LinesFromThreadsStayWhole) {
  OutputCapture capture;
  const auto write = [](const char* who) {
    for (int i = 0; i < PerThread; ++i)
      logInfo() << who << " wrote line " << i << " of " << PerThread;
  };
  std::thread worker(write, "worker");
  write("loop");
  worker.join();
  const Lines lines = capture.out();
  ASSERT_EQ(lines.size(), 2u * PerThread);
  int next[2] = {0, 0};
  for (const std::string& line : lines) {
    const int who = line.rfind("worker", 0) == 0 ? 1 : 0;
    const std::string expected = std::string(who ? "worker" : "loop") + " wrote line " +
                                 std::to_string(next[who]++) + " of " + std::to_string(PerThread);
    ASSERT_EQ(line, expected);
  }
}

} // namespace
