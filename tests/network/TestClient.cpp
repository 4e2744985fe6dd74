/*
 * Helpers for client tests. TestClient registers a chat handler and itself as the session's
 * listener, recording chat lines and session ends; FixedLookup resolves any name to fixed
 * endpoints; the free functions serialize packets, run a loop while catching what it throws, and
 * trim log lines.
 */
#include "TestClient.h"

#include <algorithm>
#include <sstream>

TestClient::TestClient(asio::io_service& io, std::unique_ptr<HostLookup> lookup)
    : session(io, std::move(lookup)) {
  session.dispatch().on<TSPackets::ChatMessage>(
      "chat", [this](const TSPackets::ChatMessage& packet) {
        chat.push_back(packet.message);
        if (onChat) {
          onChat();
        }
      });
  session.setListener(this);
}

void FixedLookup::start(const std::string& host, const std::string& port, Done done) {
  const Addresses addresses = Addresses::create(m_endpoints.begin(), m_endpoints.end(), host, port);
  // The post makes done run from the loop, as a real lookup's callback would, never inside start.
  asio::post(m_io, [done, addresses] { done(asio::error_code(), addresses); });
}

std::string bytesOf(const TSPackets::Packet& packet) {
  std::ostringstream out;
  packet.write(out);
  return out.str();
}

std::exception_ptr runLoop(asio::io_service& io) {
  try {
    io.run();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

std::string describe(std::exception_ptr thrown) {
  if (!thrown) {
    return "";
  }
  try {
    std::rethrow_exception(thrown);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "(something else)";
  }
}

std::vector<std::string> afterHandShake(const std::vector<std::string>& lines) {
  const auto start = std::find(lines.begin(), lines.end(), "sending handshake");
  // Without the marker all lines come back; {"a","sending handshake","b"} gives {"b"}.
  return start == lines.end() ? lines : std::vector<std::string>(start + 1, lines.end());
}

const std::vector<std::string> ClosedByServer = {"receive error: End of file", "handle disconnect"};
