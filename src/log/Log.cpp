/*
 * Writes each finished log line in one piece and counts lines per level. Error lines go to
 * standard error and all others to standard output. The mutex keeps lines from different threads
 * from mixing, and the atomic counters can be read at any time through loggedLines.
 */
#include "log/Log.h"

#include <atomic>
#include <iostream>
#include <mutex>

namespace {

std::mutex& streams() {
  static std::mutex mutex;
  return mutex;
}

std::atomic<std::size_t>& counter(LogLevel level) {
  // Two counters are indexed by the level's integer value.
  static std::atomic<std::size_t> counters[2];
  return counters[static_cast<int>(level)];
}

} // namespace

LogLine::~LogLine() {
  std::ostream& stream = m_level == LogLevel::Error ? std::cerr : std::cout;
  {
    const std::lock_guard<std::mutex> lock(streams());
    stream << m_text.str() << std::endl;
  }
  // The count rises after the line is written, outside the lock.
  ++counter(m_level);
}

std::size_t loggedLines(LogLevel level) { return counter(level); }
