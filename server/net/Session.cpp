/*
 * Runs one client connection on two threads: the reader parses each packet after its id byte and
 * posts it to the io_context, and the writer sends queued packets first and, when the outbox is
 * idle, the next step of the column streamer. Anything either thread reports reaches the events
 * object only through asio::post, with each handler holding a shared_ptr so the session outlives
 * it. close shuts only the reading side, abort shuts both, and join waits for the threads. start
 * must run on a session already owned by a shared_ptr, because the loops call shared_from_this.
 */
#include "server/Session.h"

#include <sys/socket.h>

#include "protocol/TSDataTypes.h"
#include "server/ServerPackets.h"

namespace Server {

namespace {

// Falls back to a fixed text when the socket has no remote endpoint, for example once the peer is
// gone; the error code keeps this from throwing.
std::string describePeer(const asio::ip::tcp::socket& socket) {
  asio::error_code error;
  const auto endpoint = socket.remote_endpoint(error);
  if (error)
    return "unknown peer";
  return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

// These three codes count as the peer going away rather than as a failure, which changes only the
// wording of the end reason.
bool isEndOfStream(const asio::system_error& error) {
  return error.code() == asio::error::eof || error.code() == asio::error::connection_reset ||
         error.code() == asio::error::broken_pipe;
}

} // namespace

Session::Session(asio::io_context& io, asio::ip::tcp::socket socket, int connectionId,
                 ColumnStore& columns, int viewRadius, std::size_t outboxLimit,
                 SessionEvents& events)
    : m_io(io), m_socket(std::move(socket)), m_id(connectionId), m_peer(describePeer(m_socket)),
      m_columns(columns), m_streamer(viewRadius), m_outbox(outboxLimit), m_events(events) {
  state.connectedAt = std::chrono::steady_clock::now();
}

// abort first unblocks both threads by shutting the socket, so the joins below can return.
Session::~Session() {
  abort();
  join();
}

void Session::start() {
  asio::error_code ignored;
  m_socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  m_reader = std::thread([this] { readLoop(); });
  m_writer = std::thread([this] { writeLoop(); });
}

// False when the outbox does not take the bytes, for instance past its limit.
bool Session::send(const std::string& bytes) { return m_outbox.push(bytes); }

void Session::streamAround(std::int32_t chunkX, std::int32_t chunkZ) {
  m_streamer.setCenter(chunkX, chunkZ);
  // Wakes a writer that may be blocked waiting for packets, so it looks at the streamer again.
  m_outbox.wake();
}

void Session::holdUntilNearLoaded(std::string bytes) {
  m_streamer.holdUntilNearLoaded(std::move(bytes));
  m_outbox.wake();
}

// The streamer starts again only when the opening has been written: columns
// sent before it are of the old world, which the client drops.
bool Session::restartWorld(const std::string& opening, std::int32_t chunkX, std::int32_t chunkZ,
                           std::string place) {
  // Short-circuits: when the opening is refused, no mark is queued and the result is false.
  return m_outbox.push(opening) &&
         m_outbox.pushMark([this, chunkX, chunkZ, place = std::move(place)]() mutable {
           m_streamer.restart(chunkX, chunkZ, std::move(place));
         });
}

void Session::close() {
  // The exchange lets only the first call do the work.
  if (m_closed.exchange(true))
    return;
  m_outbox.close();
  // Only the read side is shut here; the writer thread still owns the send direction and shuts
  // both sides itself when its loop ends.
  shutdown(SHUT_RD);
}

void Session::abort() {
  m_closed = true;
  m_outbox.close();
  shutdown(SHUT_RDWR);
}

void Session::join() {
  // Skips the calling thread's own thread, since a thread joining itself throws.
  for (std::thread* thread : {&m_reader, &m_writer})
    if (thread->joinable() && thread->get_id() != std::this_thread::get_id())
      thread->join();
}

// On the descriptor itself: the threads may be blocked on the socket, and
// the shutdown is what wakes them.
void Session::shutdown(int how) {
  if (m_socket.is_open())
    ::shutdown(m_socket.native_handle(), how);
}

void Session::postEnded(const std::string& reason) {
  asio::post(m_io, [self = shared_from_this(), reason] {
    self->m_events.onSessionEnded(*self, reason);
  });
}

void Session::readLoop() {
  // The id byte is read on its own so that end of stream here, between packets, is a plain
  // disconnect, while one inside a packet is reported as lost mid-packet.
  SocketInput in(m_socket);
  for (;;) {
    unsigned char id = 0;
    try {
      id = static_cast<unsigned char>(TSDataTypes::parseByte(in));
    } catch (const asio::system_error& error) {
      postEnded(isEndOfStream(error) ? "disconnected" : "read error: " + error.code().message());
      return;
    }
    std::string failure;
    try {
      ClientPacket packet = readClientPacket(m_socket, id);
      // The packet is handled on the io_context thread; the captured shared_ptr keeps the session
      // alive until then.
      asio::post(m_io, [self = shared_from_this(), packet = std::move(packet)] {
        self->m_events.onPacket(*self, packet);
      });
      continue;
    } catch (const UnknownPacket& error) {
      failure = error.what();
    } catch (const asio::system_error& error) {
      failure = (isEndOfStream(error) ? "connection lost in the middle of packet "
                                      : "read error in packet ") +
                packetIdText(id) + ": " + error.code().message();
    } catch (const std::exception& error) {
      failure = "bad packet " + packetIdText(id) + ": " + error.what();
    }
    // Any failure ends the loop after one end report; the reader never resumes.
    postEnded(failure);
    return;
  }
}

void Session::writeBytes(const std::string& bytes) { asio::write(m_socket, asio::buffer(bytes)); }

void Session::writeStep(const ColumnStreamer::Step& step) {
  using Kind = ColumnStreamer::Step::Kind;
  if (step.kind == Kind::Release) {
    writeBytes(step.bytes);
    return;
  }
  TSPackets::Prechunk prechunk;
  prechunk.chunkX = step.chunkX;
  prechunk.chunkZ = step.chunkZ;
  // Mode 1 is followed by the column's map chunk bytes in the same write; any kind other than Load
  // sends the prechunk alone with mode 0.
  prechunk.mode = step.kind == Kind::Load ? 1 : 0;
  std::string bytes = ServerPackets::bytes(prechunk);
  if (step.kind == Kind::Load)
    bytes += *m_columns.mapChunk(step.chunkX, step.chunkZ);
  writeBytes(bytes);
}

void Session::writeLoop() {
  try {
    for (;;) {
      // Queued packets go before streaming: the non-blocking take looks first, and only an idle
      // outbox lets the streamer write one step.
      Outbox::Taken taken = m_outbox.take(false);
      if (taken.state == Outbox::State::Idle) {
        if (auto step = m_streamer.next()) {
          writeStep(*step);
          continue;
        }
        // Neither has work, so block until a packet, a wake or the close.
        taken = m_outbox.take(true);
      }
      if (taken.state == Outbox::State::Closed)
        break;
      if (taken.state == Outbox::State::Packets) {
        writeBytes(taken.bytes);
        // A mark's action runs only after the bytes queued before it are on the socket, which
        // restartWorld relies on.
        if (taken.then)
          taken.then();
      }
    }
  } catch (const asio::system_error& error) {
    postEnded("write error: " + error.code().message());
  } catch (const std::exception& error) {
    postEnded(std::string("write error: ") + error.what());
  }
  // Reached on a close as well as on an error; shutting both sides also ends the reader's blocking
  // read.
  shutdown(SHUT_RDWR);
  asio::post(m_io, [self = shared_from_this()] { self->m_events.onWriterDone(*self); });
}

} // namespace Server
