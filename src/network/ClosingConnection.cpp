/*
 * Takes over a socket and the output it has not yet sent, writes that output without blocking,
 * then closes the socket and reports the error, if any, once through the closed callback.
 * Completion handlers hold shared pointers to the object, so it lives while a wait or the time
 * limit is pending. start has to be used to create one, because shared_from_this needs the object
 * to be shared already.
 */
#include "network/ClosingConnection.h"

#include <utility>

#include "log/Log.h"

std::shared_ptr<ClosingConnection> ClosingConnection::start(asio::ip::tcp::socket socket,
                                                            std::string output,
                                                            std::chrono::milliseconds limit,
                                                            Closed closed) {
  auto closing =
      std::make_shared<ClosingConnection>(std::move(socket), std::move(output), std::move(closed));
  // The limit starts before the first write, so output the peer never takes is still bounded in
  // time.
  closing->startLimit(limit);
  closing->write();
  return closing;
}

ClosingConnection::ClosingConnection(asio::ip::tcp::socket socket, std::string output,
                                     Closed closed)
    : m_socket(std::move(socket)), m_output(std::move(output)),
      m_limit(m_socket.get_executor()), m_closed(std::move(closed)) {
  // Writes never wait: the thread that runs the loop also draws.
  asio::error_code ignored;
  m_socket.non_blocking(true, ignored);
}

void ClosingConnection::startLimit(std::chrono::milliseconds limit) {
  m_limit.expires_after(limit);
  // Cancelling the timer in close completes the wait with an error, so only a real expiry closes
  // the socket as timed out.
  m_limit.async_wait([self = shared_from_this()](const asio::error_code& error) {
    if (!error)
      self->close(asio::error::timed_out);
  });
}

void ClosingConnection::write() {
  asio::error_code error;
  while (!error && m_written < m_output.size())
    m_written += m_socket.write_some(asio::buffer(m_output.data() + m_written,
                                                  m_output.size() - m_written),
                                     error);
  // Both a finished write (no error) and a real failure close here, the first as success. Only
  // would_block waits for the socket to accept more.
  if (error != asio::error::would_block) {
    close(error);
    return;
  }
  m_socket.async_wait(asio::socket_base::wait_write,
                      [self = shared_from_this()](const asio::error_code& waited) {
                        // The timer may have closed the connection while the wait was pending.
                        if (!self->isOpen())
                          return;
                        if (waited)
                          self->close(waited);
                        else
                          self->write();
                      });
}

// A write that failed is reported as the connection's own writes report it;
// whoever is told of the end says what it means.
void ClosingConnection::close(const asio::error_code& error) {
  // close may be reached from the timer, a failed wait and the writes. The check keeps a later
  // call from reporting the end again.
  if (!isOpen())
    return;
  m_limit.cancel();
  asio::error_code ignored;
  m_socket.close(ignored);
  if (error)
    logInfo() << "send failed: " << error.message();
  if (m_closed)
    m_closed(error);
}
