/*
 * Scans the client's captured output line by line, matching lines by prefix.
 */
#include "ClientLog.h"

#include <sstream>

bool isTickLine(const std::string& line) {
  return line.compare(0, 5, "tick ") == 0 && line.find(" took ") != std::string::npos;
}

bool hasLineStarting(const std::string& text, const std::string& start) {
  // The first line is checked at offset 0, every later one just after a newline.
  return text.compare(0, start.size(), start) == 0 || text.find("\n" + start) != std::string::npos;
}

std::size_t tickLinesAfter(const std::string& text, const std::string& marker) {
  std::istringstream lines(text);
  std::string line;
  bool after = false;
  std::size_t ticks = 0;
  while (std::getline(lines, line)) {
    if (after && isTickLine(line))
      ++ticks;
    // Set after the check, so the marker line itself never counts.
    after = after || line.compare(0, marker.size(), marker) == 0;
  }
  return ticks;
}
