/*
 * Starts an accepting thread on a free loopback port; it takes one client, connects to the server
 * on loopback and starts a relay thread for each direction. Upstream bytes go on in 64 KiB reads
 * at once. Downstream bytes are read at most segmentBytes at a time, held for the interval, then
 * written and counted. Every wait polls with a 20 ms timeout so the stop flag set by the
 * destructor ends it, and each relay on ending shuts down sending on the other socket, so one
 * side's close reaches the other.
 */
#include "SlowLinkProxy.h"

#include <vector>

#include <poll.h>

namespace {

// How often the relays look at the stop flag while nothing arrives.
constexpr int PollMilliseconds = 20;

} // namespace

// Port 0 lets the system pick a free port, which port() reads. Members start in declaration order,
// so m_accepting is the last to start and finds the acceptor and both sockets built.
SlowLinkProxy::SlowLinkProxy(unsigned short serverPort, std::size_t segmentBytes,
                             std::chrono::milliseconds interval)
    : m_serverPort(serverPort), m_segmentBytes(segmentBytes), m_interval(interval),
      m_acceptor(m_io, {asio::ip::address_v4::loopback(), 0}), m_client(m_io), m_server(m_io),
      m_accepting([this] { serve(); }) {}

SlowLinkProxy::~SlowLinkProxy() {
  m_stop = true;
  // Joining the accepting thread first means the relay threads have been started, or never will
  // be, before their joinable checks below.
  m_accepting.join();
  // A relay blocked in a write to a side that reads no more ends here.
  asio::error_code ignored;
  m_client.shutdown(asio::socket_base::shutdown_both, ignored);
  m_server.shutdown(asio::socket_base::shutdown_both, ignored);
  if (m_upstream.joinable())
    m_upstream.join();
  if (m_downstream.joinable())
    m_downstream.join();
}

// Poll also reports a socket whose peer has closed, so read_some then fails and the relay ends.
// The return is false only after a stop.
bool SlowLinkProxy::awaitReadable(asio::ip::tcp::socket& socket) {
  pollfd entry{socket.native_handle(), POLLIN, 0};
  while (!m_stop) {
    if (::poll(&entry, 1, PollMilliseconds) > 0)
      return true;
  }
  return false;
}

void SlowLinkProxy::serve() {
  pollfd listening{m_acceptor.native_handle(), POLLIN, 0};
  // Waits for a pending connection instead of blocking in accept, so a proxy that no client ever
  // reaches can still be destroyed.
  while (!m_stop && ::poll(&listening, 1, PollMilliseconds) <= 0) {
  }
  if (m_stop)
    return;
  asio::error_code error;
  m_acceptor.accept(m_client, error);
  if (!error)
    m_server.connect({asio::ip::address_v4::loopback(), m_serverPort}, error);
  // On failure no relay starts; the destructor's joinable checks allow for that.
  if (error)
    return;
  m_upstream = std::thread([this] { relayToServer(); });
  m_downstream = std::thread([this] { relayToClient(); });
}

void SlowLinkProxy::relayToServer() {
  std::vector<char> bytes(64 * 1024);
  asio::error_code error;
  while (awaitReadable(m_client)) {
    const std::size_t size = m_client.read_some(asio::buffer(bytes), error);
    if (error)
      break;
    asio::write(m_server, asio::buffer(bytes.data(), size), error);
    if (error)
      break;
  }
  asio::error_code ignored;
  m_server.shutdown(asio::socket_base::shutdown_send, ignored);
}

void SlowLinkProxy::relayToClient() {
  std::vector<char> segment(m_segmentBytes);
  asio::error_code error;
  while (awaitReadable(m_server)) {
    const std::size_t size = m_server.read_some(asio::buffer(segment), error);
    if (error)
      break;
    // Example: 256 bytes every 100 ms hands on about 2560 bytes per second.
    std::this_thread::sleep_for(m_interval);
    asio::write(m_client, asio::buffer(segment.data(), size), error);
    if (error)
      break;
    // Counted only after a whole write succeeds.
    m_bytesToClient += size;
  }
  asio::error_code ignored;
  m_client.shutdown(asio::socket_base::shutdown_send, ignored);
}
