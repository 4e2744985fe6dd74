/*
 * Runs a scripted game server for one client on two threads. The writer thread accepts the client,
 * plays the login, starts the reader thread, runs the script, then sends time updates until
 * stopped. The reader thread records each position report and the client's disconnect reason. Both
 * threads and the test share the state behind m_mutex, and m_wake wakes a paused or stalled
 * script. The destructor sets m_stop and shuts the socket down, so blocking reads and writes fail,
 * then joins both threads.
 */
#include "SessionServer.h"

#include <algorithm>
#include <variant>

#include <poll.h>

#include "protocol/TSPackets.h"
#include "server/ClientPacket.h"
#include "server/ColumnStore.h"
#include "terrain/TerrainGenerator.h"

namespace {

const int SeaLevel = 63;
const std::chrono::milliseconds TimeStep(250);
const int PollMilliseconds = 50;

const Terrain::TerrainGenerator& terrain() {
  static const Terrain::TerrainGenerator generator(0);
  return generator;
}

} // namespace

SessionServer::SessionServer(Script script)
    : m_acceptor(m_io, {asio::ip::address_v4::loopback(), 0}), m_socket(m_io),
      m_writer([this, script = std::move(script)] { serve(script); }) {}

SessionServer::~SessionServer() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  asio::error_code ignored;
  m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  m_acceptor.close(ignored);
  m_writer.join();
  if (m_reader.joinable())
    m_reader.join();
}

void SessionServer::fail(const std::string& why) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Keeps only the first failure, whichever thread reports it.
  if (m_failure.empty())
    m_failure = why;
}

std::string SessionServer::failure() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_failure;
}

std::vector<SessionServer::Report> SessionServer::reports() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_reports;
}

std::string SessionServer::disconnectReason() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_disconnectReason;
}

void SessionServer::serve(const Script& script) {
  try {
    acceptClient();
    logIn();
    // The reader starts only after the login, so the login packets are read here and never by the
    // reader.
    m_reader = std::thread([this] { readClient(); });
    script(*this);
    keepTime();
  } catch (const std::exception& error) {
    // Once the client has said goodbye, its end may close at any write.
    if (!m_stop && disconnectReason().empty())
      fail(std::string("server: ") + error.what());
  }
}

// Waits for the client, giving up when the test ends first.
void SessionServer::acceptClient() {
  // Polls in 50 ms slices so the loop keeps seeing m_stop. accept is called only when a connection
  // is waiting, so it does not block.
  pollfd listening{m_acceptor.native_handle(), POLLIN, 0};
  while (!m_stop) {
    if (::poll(&listening, 1, PollMilliseconds) > 0) {
      m_acceptor.accept(m_socket);
      return;
    }
  }
  throw std::runtime_error("no client came");
}

Server::ClientPacket SessionServer::nextPacket() {
  // Reads the one-byte id first, then the body that this id's packet type calls for.
  unsigned char id = 0;
  asio::read(m_socket, asio::buffer(&id, 1));
  return Server::readClientPacket(m_socket, id);
}

void SessionServer::logIn() {
  if (!std::holds_alternative<TSPackets::HandShake>(nextPacket()))
    throw std::runtime_error("the client's first packet is no handshake");
  TSPackets::HandShake answer;
  answer.connectionHash = "-";
  send(answer);
  if (!std::holds_alternative<TSPackets::Login>(nextPacket()))
    throw std::runtime_error("the client answered the handshake with no login");
  TSPackets::Login welcome;
  welcome.entityId = 1;
  send(welcome);
}

void SessionServer::sendBytes(const std::string& bytes) {
  asio::write(m_socket, asio::buffer(bytes));
  m_bytesSent += bytes.size();
}

void SessionServer::sendColumn(int chunkX, int chunkZ) {
  TSPackets::Prechunk announce;
  announce.chunkX = chunkX;
  announce.chunkZ = chunkZ;
  announce.mode = 1;
  send(announce);
  sendBytes(columnBytes(chunkX, chunkZ));
}

std::string SessionServer::columnBytes(int chunkX, int chunkZ) {
  return ServerPackets::bytes(Server::columnPacket(terrain(), chunkX, chunkZ));
}

int SessionServer::groundHeight(int x, int z) {
  // Never below SeaLevel 63, so over water the sea surface counts as the ground.
  return std::max(terrain().height(x, z), SeaLevel);
}

void SessionServer::placePlayerAboveGround() {
  TSPackets::PlayerPosAndLook place;
  place.x = 8.5;
  place.y = groundHeight(8, 8) + 2;
  place.stance = place.y + 1.62;
  place.z = 8.5;
  send(place);
}

void SessionServer::sendFarChunks(int count) {
  std::string chunks;
  for (int i = 0; i < count; ++i) {
    TSPackets::Prechunk far;
    // Lays the chunks out 500 to a row: i = 501 gives column (1001, 1001).
    far.chunkX = 1000 + i % 500;
    far.chunkZ = 1000 + i / 500;
    far.mode = 1;
    chunks += ServerPackets::bytes(far);
  }
  sendBytes(chunks);
}

void SessionServer::stall() {
  // Set before waiting so the test can see the stall at once; the flag is atomic, so no lock is
  // needed.
  m_stalled = true;
  std::unique_lock<std::mutex> lock(m_mutex);
  m_wake.wait(lock, [this] { return m_stop.load(); });
}

void SessionServer::pause() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_paused = true;
  m_wake.wait(lock, [this] { return !m_paused || m_stop; });
}

bool SessionServer::paused() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_paused;
}

void SessionServer::resume() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paused = false;
  }
  m_wake.notify_all();
}

void SessionServer::keepTime() {
  // Starts at 6000 and adds 5 at each 250 ms step. Every fourth step, which is once a second, it
  // also sends a ping numbered 0, 1, 2 and so on. A send that fails after shutdown leaves through
  // serve's catch.
  std::int64_t time = 6000;
  for (int step = 0; !m_stop; ++step) {
    TSPackets::TimeUpdate update;
    update.time = time += 5;
    send(update);
    if (step % 4 == 0) {
      TSPackets::Ping ping;
      ping.keepAliveId = step / 4;
      send(ping);
    }
    std::this_thread::sleep_for(TimeStep);
  }
}

void SessionServer::readClient() {
  try {
    for (;;) {
      const Server::ClientPacket packet = nextPacket();
      // The lock is taken per packet, after the blocking read, so the test can read reports while
      // the reader waits.
      std::lock_guard<std::mutex> lock(m_mutex);
      if (const auto* p = std::get_if<TSPackets::PlayerPosAndLook>(&packet))
        m_reports.push_back({Clock::now(), p->x, p->y, p->z, p->stance, p->yaw, p->pitch});
      else if (const auto* goodbye = std::get_if<TSPackets::Disconnect>(&packet))
        m_disconnectReason = goodbye->reason;
    }
  } catch (const Server::UnknownPacket& unknown) {
    // Only an unknown packet counts as a failure; any other error means the client has closed the
    // connection.
    fail(std::string("client: ") + unknown.what());
  } catch (const std::exception&) {
    // The client has closed its end.
  }
}
