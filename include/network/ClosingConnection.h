#ifndef NETWORK_CLOSING_CONNECTION_H
#define NETWORK_CLOSING_CONNECTION_H

// A connection whose session is over but whose last output (the goodbye)
// still has to leave. It writes what is left as the server takes it, on the
// event loop and never waiting, then closes; at its time limit it gives up
// and closes all the same. It keeps itself alive until then: whoever started
// it may go. The event loop's end closes it too, without a word.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <asio.hpp>

class ClosingConnection : public std::enable_shared_from_this<ClosingConnection> {
public:
  // Told once the connection is closed: no error when everything was
  // written, the write's error otherwise (timed_out at the limit).
  using Closed = std::function<void(const asio::error_code&)>;

  // Takes over the connected socket and the bytes still to write; writes
  // what the socket takes at once, the rest in the background.
  static std::shared_ptr<ClosingConnection> start(asio::ip::tcp::socket socket,
                                                  std::string output,
                                                  std::chrono::milliseconds limit, Closed closed);

  ClosingConnection(asio::ip::tcp::socket socket, std::string output, Closed closed);
  ClosingConnection(const ClosingConnection&) = delete;
  ClosingConnection& operator=(const ClosingConnection&) = delete;

  // Until everything is written or the limit has passed.
  bool isOpen() const { return m_socket.is_open(); }

private:
  void startLimit(std::chrono::milliseconds limit);
  // Writes what the socket takes now; waits for it to take more, or closes.
  void write();
  void close(const asio::error_code& error);

  asio::ip::tcp::socket m_socket;
  std::string m_output;
  std::size_t m_written = 0;
  asio::steady_timer m_limit;
  Closed m_closed;
};

#endif
