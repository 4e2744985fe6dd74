#ifndef LOG_LOG_H
#define LOG_LOG_H

// Every line the client writes about what it does goes through here. The
// level chooses the stream: what happened on standard output (the protocol's
// lines among them, with their exact text), faults on standard error. A line
// is written whole and flushed, so lines of the mesh worker and of the loop
// never run into each other, and each level's lines are counted, so that
// tests can check that a fault was reported without reading the text.
//
//   logInfo() << "connected to: " << address;

#include <cstddef>
#include <ios>
#include <sstream>

enum class LogLevel { Info, Error };

class LogLine {
public:
  explicit LogLine(LogLevel level) : m_level(level) {}
  // Writes the line.
  ~LogLine();
  LogLine(const LogLine&) = delete;
  LogLine& operator=(const LogLine&) = delete;

  template <class T> LogLine& operator<<(const T& value) {
    m_text << value;
    return *this;
  }
  // std::hex and its kind.
  LogLine& operator<<(std::ios_base& (*manipulator)(std::ios_base&)) {
    m_text << manipulator;
    return *this;
  }

private:
  LogLevel m_level;
  std::ostringstream m_text;
};

inline LogLine logInfo() { return LogLine(LogLevel::Info); }
inline LogLine logError() { return LogLine(LogLevel::Error); }

// The lines written at `level` since the program started.
std::size_t loggedLines(LogLevel level);

#endif
