/*
 * Runs the client binary for the end-to-end tests. It builds the configuration text, starts the
 * client and sends the connect key through xdotool once the window and a "frame " line appear,
 * sends the quit key, and counts tick lines in the stdout log. TickWatch keeps a byte offset into
 * that log and an unfinished tail, so repeated update calls read only new bytes and count each
 * whole line once.
 */
#include "ClientRun.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>

#include "ClientLog.h"

std::string sessionConfig(unsigned short port, int stallTimeoutSeconds) {
  std::ostringstream config;
  config << "[Controls]\nPreconfigured=wasd\n\n[Graphics]\nfov=90\nFiltering=bilinear\n\n"
         << "[Player]\nName=Walker\nPassword=\n\n"
         << "[Server]\nHostname=127.0.0.1\nPort=" << port
         << "\nStallTimeout=" << stallTimeoutSeconds << "\n\n"
         << "[Diagnostics]\nTimings=yes\n";
  return config.str();
}

// The keys go to the client once its loop draws: its input devices are
// there by then.
bool startAndConnect(ClientProcess& client) {
  client.start();
  return xdotool("search --sync --onlyvisible --name Ferrowick") &&
         client.awaitLine("frame ", std::chrono::seconds(60)) && xdotool("key 8");
}

int quitWithKey(ClientProcess& client) {
  if (!xdotool("key 0"))
    return -1;
  const std::optional<int> status = client.waitForExit(std::chrono::seconds(20));
  return status ? *status : -1;
}

TickWatch::TickWatch(const ClientProcess& client, std::string marker)
    : m_path(client.directory() + "/stdout.log"), m_marker(std::move(marker)),
      m_afterMarker(m_marker.empty()) {}

void TickWatch::update() {
  std::ifstream file(m_path, std::ios::binary);
  file.seekg(static_cast<std::streamoff>(m_read));
  const std::string fresh{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  m_read += fresh.size();
  m_partial += fresh;
  // Only whole lines are handled; a tail without its newline waits in m_partial for a later
  // update.
  for (std::size_t end; (end = m_partial.find('\n')) != std::string::npos;) {
    const std::string line = m_partial.substr(0, end);
    if (m_afterMarker && isTickLine(line))
      ++m_ticks;
    // The marker line itself is never counted, because the flag is set only after the tick check
    // on the same line.
    m_afterMarker = m_afterMarker || line.compare(0, m_marker.size(), m_marker) == 0;
    m_partial.erase(0, end + 1);
  }
}
