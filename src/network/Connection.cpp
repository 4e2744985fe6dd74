#include "network/Connection.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "log/Log.h"

// Looking up and connecting, the output buffer and its flushes, the end of
// a session and the closing connections that outlive it.

namespace {

// Bytes taken from the socket per read.
constexpr std::size_t ReadChunk = 64 * 1024;

std::string endpointText(const asio::ip::tcp::endpoint& endpoint) {
  return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

} // namespace

std::string hostAndPort(const std::string& host, const std::string& port) {
  if (host.find(':') != std::string::npos) {
    return "[" + host + "]:" + port;
  }
  return host + ":" + port;
}

Connection::Connection(asio::io_service& ioService, Handler& handler,
                       std::unique_ptr<HostLookup> lookup)
    : m_ioService(ioService), m_handler(handler),
      m_lookup(lookup ? std::move(lookup) : std::make_unique<ThreadedLookup>(ioService)),
      m_socket(ioService), m_readChunk(ReadChunk), m_quietTimer(ioService),
      m_stallWatch(ioService), m_outputWatch(ioService) {}

Connection::~Connection() {
  m_lookup->cancel();
  asio::error_code ignored;
  m_socket.close(ignored);
}

void Connection::setStallTimeout(std::chrono::milliseconds limit) {
  m_stallWatch.setLimit(limit);
  m_outputWatch.setLimit(limit);
}

void Connection::connect(const std::string& host, const std::string& port) {
  // A new connection starts clean: nothing of an earlier one may reach the
  // new server ahead of its handshake, or be taken for its packets.
  if (isConnected()) {
    disconnect();
  }
  ++m_connection;
  m_outputBuffer.consume(m_outputBuffer.size());
  m_writing = false;
  m_received.clear();
  m_reading = false;
  m_wakeRead = false;
  m_readFailure = asio::error_code();
  m_quietTimer.cancel();
  m_quietTimerSet = false;
  m_stallWatch.stop();
  m_outputWatch.stop();
  m_held = false;
  m_sessionEnd = SessionEnd();
  m_server = hostAndPort(host, port);
  m_state = State::LookingUp;
  m_lookup->start(host, port,
                  [this, life = std::weak_ptr<char>(m_life), connection = m_connection](
                      const asio::error_code& error, const Addresses& addresses) {
                    if (!life.expired() && !isStale(connection)) {
                      guarded([&] { handle_resolve(error, addresses); });
                    }
                  });
}

void Connection::handle_resolve(const asio::error_code& error, const Addresses& addresses) {
  const asio::error_code failure =
      error ? error : addresses.empty() ? asio::error::host_not_found : asio::error_code();
  if (failure) {
    logError() << "cannot connect to " << m_server << ": " << failure.message();
    noteEnd(SessionEnd::Kind::NotFound, failure.message());
    finish();
    return;
  }
  m_state = State::Connecting;
  startConnect(addresses.begin());
}

void Connection::startConnect(Addresses::const_iterator endpoint) {
  const asio::ip::tcp::endpoint address = endpoint->endpoint();
  logInfo() << "attempting to connect to: " << endpointText(address);
  asio::error_code error;
  if (!m_socket.is_open()) {
    m_socket.open(address.protocol(), error);
  }
  const auto connected = [this, life = std::weak_ptr<char>(m_life), endpoint,
                          connection = m_connection](const asio::error_code& result) {
    if (!life.expired() && !isStale(connection)) {
      guarded([&] { handle_connect(result, endpoint); });
    }
  };
  // An address family the machine cannot open fails like a refused address.
  if (error) {
    asio::post(m_ioService, [connected, error] { connected(error); });
    return;
  }
  m_socket.async_connect(address, connected);
}

void Connection::handle_connect(const asio::error_code& error,
                                Addresses::const_iterator endpoint) {
  logInfo() << "handle_connect";
  if (!error) {
    logInfo() << "connected to: " << endpointText(endpoint->endpoint());
    m_state = State::Established;
    // Writes never wait (see flush), and small packets such as the position
    // reports leave at once instead of waiting for the server's
    // acknowledgement of the last ones.
    asio::error_code ignored;
    m_socket.non_blocking(true, ignored);
    m_socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    m_handler.connected();
    flush();
    if (m_socket.is_open())
      handlePackets();
    return;
  }
  // A session that ended meanwhile (the player closed it) tries no further
  // address.
  auto next = endpoint;
  if (m_state == State::Connecting && ++next != Addresses::const_iterator()) {
    logInfo() << "connection failed -- retrying";
    asio::error_code ignored;
    m_socket.close(ignored);
    startConnect(next);
    return;
  }
  logInfo() << "connection failed: " << error.message();
  endSession(SessionEnd::Kind::ConnectFailed, error.message());
}

void Connection::send(const TSPackets::Packet& packet) {
  std::ostream out(&m_outputBuffer);
  packet.write(out);
  if (m_state != State::Idle && m_outputBuffer.size() > MaxOutputBytes) {
    refuseOutput();
  }
}

// Output piles up only while the server takes none of it: what is queued
// will never leave.
void Connection::refuseOutput() {
  const std::string text = "connection stalled: more than " + std::to_string(MaxOutputBytes) +
                           " bytes of output queued";
  logError() << text;
  m_outputBuffer.consume(m_outputBuffer.size());
  endSession(SessionEnd::Kind::Stalled, text);
}

void Connection::sendFirst(const TSPackets::Packet& packet) {
  const std::string later = takeOutput();
  send(packet);
  m_outputBuffer.commit(
      asio::buffer_copy(m_outputBuffer.prepare(later.size()), asio::buffer(later)));
}

// A flush writes what the socket takes now and leaves the rest to a wait
// for the socket to take more. The bytes stay in the output buffer until
// they are written, so that a closing connection goes on exactly where the
// flush stopped. A server that takes none of them for the stall
// time has stopped reading: the output watch ends the session then.
void Connection::flush() {
  if (m_state != State::Established || m_writing) {
    return;
  }
  const asio::error_code error = writeAvailable();
  if (m_outputBuffer.size() == 0) {
    return;
  }
  if (error && error != asio::error::would_block) {
    writeFailed(error);
    return;
  }
  awaitWritable();
}

void Connection::awaitWritable() {
  m_writing = true;
  m_outputWatch.start([this] { guarded([&] { reportOutputStall(); }); });
  m_socket.async_wait(asio::socket_base::wait_write,
                      [this, life = std::weak_ptr<char>(m_life),
                       connection = m_connection](const asio::error_code& error) {
                        if (life.expired() || isStale(connection)) {
                          return;
                        }
                        m_writing = false;
                        guarded([&] { handle_writable(error); });
                      });
}

// A socket closed meanwhile is reported by the read that it ends as well.
void Connection::handle_writable(const asio::error_code& error) {
  if (!m_socket.is_open()) {
    return;
  }
  const asio::error_code failure = error ? error : writeAvailable();
  if (m_outputBuffer.size() == 0) {
    m_outputWatch.stop();
  } else if (failure && failure != asio::error::would_block) {
    m_outputWatch.stop();
    writeFailed(failure);
  } else {
    awaitWritable();
  }
}

void Connection::reportOutputStall() {
  std::ostringstream text;
  text << "connection stalled: the server took no output for "
       << std::chrono::duration<double>(m_outputWatch.limit()).count() << " s";
  logError() << text.str();
  endSession(SessionEnd::Kind::Stalled, text.str());
}

void Connection::writeFailed(const asio::error_code& error) {
  logInfo() << "send failed: " << error.message();
  endSession(SessionEnd::Kind::Lost, error.message());
}

void Connection::disconnect() {
  logInfo() << "handle disconnect";
  noteEnd(SessionEnd::Kind::Closed, "");
  finish();
}

void Connection::end(SessionEnd::Kind kind, const std::string& text) { endSession(kind, text); }

void Connection::endSession(SessionEnd::Kind kind, const std::string& text) {
  noteEnd(kind, text);
  disconnect();
}

void Connection::noteEnd(SessionEnd::Kind kind, const std::string& text) {
  if (m_sessionEnd.kind == SessionEnd::Kind::None) {
    m_sessionEnd = SessionEnd{kind, text};
  }
}

// Completions still under way on the socket end with "operation aborted"
// and see the socket closed.
void Connection::finish() {
  m_lookup->cancel();
  m_stallWatch.stop();
  m_outputWatch.stop();
  m_quietTimer.cancel();
  m_held = false;
  asio::error_code ignored;
  m_socket.close(ignored);
  if (m_state == State::Idle) {
    return;
  }
  m_state = State::Idle;
  m_handler.ended(m_sessionEnd);
}

// The completions under way on the socket are cancelled first: they end
// as aborted and find the connection's socket closed, as after disconnect().
void Connection::closeAfterOutput(std::chrono::milliseconds limit,
                                  ClosingConnection::Closed closed) {
  if (m_state == State::Established && m_socket.is_open()) {
    asio::error_code ignored;
    m_socket.cancel(ignored);
    m_closing.erase(std::remove_if(m_closing.begin(), m_closing.end(),
                                   [](const auto& closing) { return closing.expired(); }),
                    m_closing.end());
    m_closing.push_back(
        ClosingConnection::start(std::move(m_socket), takeOutput(), limit, std::move(closed)));
  }
  disconnect();
}

void Connection::awaitClosed() {
  while (anyClosing() && !m_ioService.stopped()) {
    m_ioService.run_one();
  }
}

bool Connection::anyClosing() const {
  return std::any_of(m_closing.begin(), m_closing.end(), [](const auto& weak) {
    const auto closing = weak.lock();
    return closing && closing->isOpen();
  });
}

std::string Connection::takeOutput() {
  const auto queued = m_outputBuffer.data();
  std::string output(asio::buffers_begin(queued), asio::buffers_end(queued));
  m_outputBuffer.consume(output.size());
  return output;
}

asio::error_code Connection::writeAvailable() {
  if (!m_socket.is_open()) {
    return asio::error::not_connected;
  }
  asio::error_code error;
  while (!error && m_outputBuffer.size() > 0) {
    const std::size_t written = m_socket.write_some(m_outputBuffer.data(), error);
    m_outputBuffer.consume(written);
    // The server reads: the stall time starts again from here.
    if (written > 0) {
      m_outputWatch.stop();
    }
  }
  return error;
}
