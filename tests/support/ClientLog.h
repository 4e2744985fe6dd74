#ifndef CLIENT_LOG_H
#define CLIENT_LOG_H

// The client's log as the tests read it: its lines in the order of the
// events they tell of.

#include <cstddef>
#include <string>

// Whether the line is a "Timings" tick line: "tick N took ...".
bool isTickLine(const std::string& line);

// Whether a line of the text starts with `start`.
bool hasLineStarting(const std::string& text, const std::string& start);

// The ticks the client ran after the first line that starts with `marker`,
// as its "Timings" lines ("tick N took ...") tell them; 0 without the
// marker.
std::size_t tickLinesAfter(const std::string& text, const std::string& marker);

#endif
