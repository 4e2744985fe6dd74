#ifndef CLIENT_RUN_H
#define CLIENT_RUN_H

// The client binary as these tests run it: its configuration, the start up
// to the connect key, the quit key, and the ticks it reports.

#include <cstddef>
#include <string>

#include "ClientProcess.h"

// "tessellar.cfg" for a server on 127.0.0.1 at the port, with one
// "Timings" line per tick.
std::string sessionConfig(unsigned short port, int stallTimeoutSeconds = 30);

// Starts the client and presses "8" once its window shows and its first
// frame is drawn; false when they do not come.
bool startAndConnect(ClientProcess& client);

// Presses "0" and waits for the client to end; the exit code, or -1 when it
// does not end within the limit.
int quitWithKey(ClientProcess& client);

// The client's "Timings" tick lines as they appear in its output, read as
// they come: the ticks it has run.
class TickWatch {
public:
  // Counts the ticks after the first line that starts with `marker`; all of
  // them when it is empty.
  explicit TickWatch(const ClientProcess& client, std::string marker = "");

  // Takes the lines the client has written since the last call.
  void update();
  std::size_t count() const { return m_ticks; }

private:
  std::string m_path;
  std::string m_marker;
  bool m_afterMarker;
  std::size_t m_read = 0;
  std::string m_partial;
  std::size_t m_ticks = 0;
};

#endif
