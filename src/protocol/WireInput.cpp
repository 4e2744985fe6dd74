/*
 * Fills a buffer from a TCP socket, blocking until every requested byte has arrived.
 */
#include "protocol/WireInput.h"

void SocketInput::read(void* data, std::size_t size) {
  asio::read(m_socket, asio::buffer(data, size));
}
