/*
 * Handles every packet from a client according to where its session stands: a handshake, then a
 * login, and only after that the game's packets, with anything out of turn dropping the session. A
 * successful login goes through welcome(), which puts the player at the spawn point and introduces
 * it to the others. Reports of movement and looking update the session's player state, start
 * streaming columns when the player changes column, and reach the others through showMove(). Ping
 * answers set the player's ping, which goes out in the player list.
 */
#include "server/GameServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "protocol/ProtocolConstants.h"
#include "server/ItemPackets.h"
#include "server/ServerPackets.h"

// The game's answers to what the clients send.

namespace Server {

namespace {

// Counted in bytes, not characters: a name must be 1 to 32 bytes.
constexpr std::size_t MaxNameBytes = 32;
// Applies to the whole chat line as sent. A 32-byte name takes 35 bytes with "<", "> " around it,
// which leaves 65 bytes of message.
constexpr std::size_t MaxChatBytes = 100;
// Farther out than this a position is nonsense.
constexpr double WorldLimit = 3.0e7;
constexpr signed char MaxPlayers = 20;
// Held as a signed char for Login's field; respawnPacket() casts it to unsigned char, which gives
// 128 again.
constexpr signed char WorldHeight = static_cast<signed char>(128);
// The world's fields of Login, which a respawn repeats.
constexpr int ServerMode = 0;
constexpr signed char Dimension = 0;
constexpr signed char Difficulty = 1;

// Joins the lambdas given to it into one visitor for std::visit, with each lambda's call operator
// as an overload.
template <typename... Handlers> struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
// Lets Overloaded{...} deduce its bases from the lambdas passed to it.
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Rejects control bytes (below 0x20 and 0x7F) but lets bytes of 0x80 and up through, so multi-byte
// UTF-8 names pass.
bool validName(const std::string& name) {
  if (name.empty() || name.size() > MaxNameBytes)
    return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F)
      return false;
  return true;
}

// The stance is checked like the coordinates. NaN and infinities fail isfinite, so they are
// refused too.
bool validPosition(double x, double y, double z, double stance) {
  for (double value : {x, y, z, stance})
    if (!std::isfinite(value) || std::fabs(value) > WorldLimit)
      return false;
  return true;
}

// Uses floor division, so negative positions land in negative columns: -0.5 gives -1, not 0, and
// 31.9 gives 1.
std::int32_t columnOf(double blocks) { return static_cast<std::int32_t>(std::floor(blocks / 16.0)); }

std::string chatPacket(std::string message) {
  if (message.size() > MaxChatBytes)
    message.resize(MaxChatBytes);
  TSPackets::ChatMessage chat;
  chat.message = std::move(message);
  return ServerPackets::bytes(chat);
}

// Uses the shown position and angles, the ones last broadcast, so that the movePackets that
// follow, computed from shown, stay consistent with this spawn.
std::string namedSpawnPacket(const Session::PlayerState& player) {
  TSPackets::NamedEntitySpawn spawn;
  spawn.entityId = player.entityId;
  spawn.name = player.name;
  spawn.x = player.shown.x;
  spawn.y = player.shown.y;
  spawn.z = player.shown.z;
  spawn.yaw = player.shownYaw;
  spawn.pitch = player.shownPitch;
  spawn.currentItem = 0;
  return ServerPackets::bytes(spawn);
}

} // namespace

// The ping is clamped to fit a short: a 40000 ms ping is shown as 32767.
std::string GameServer::listItemPacket(const Session::PlayerState& player, bool online) {
  TSPackets::PlayerListItem item;
  item.playerName = player.name;
  item.online = online;
  item.ping = static_cast<short>(std::min<long long>(player.ping.count(), 32767));
  return ServerPackets::bytes(item);
}

// The checks run in this order: a closed session gets nothing; a Disconnect counts in any phase; a
// HandShake or Login counts only in its own phase; any other packet before Playing drops the
// session.
void GameServer::onPacket(Session& session, const ClientPacket& packet) {
  if (session.closed())
    return;
  if (const auto* quit = std::get_if<TSPackets::Disconnect>(&packet)) {
    drop(session, "quit: " + quit->reason);
    return;
  }
  const Session::Phase phase = session.state.phase;
  if (const auto* hello = std::get_if<TSPackets::HandShake>(&packet)) {
    if (phase == Session::Phase::AwaitHandShake)
      handShake(session, *hello);
    else
      drop(session, "second handshake", "Protocol error");
    return;
  }
  if (const auto* request = std::get_if<TSPackets::Login>(&packet)) {
    if (phase == Session::Phase::AwaitLogin)
      login(session, *request);
    else
      drop(session, "login out of turn", "Protocol error");
    return;
  }
  if (phase != Session::Phase::Playing) {
    // Each packet type has an id field, so the generic lambda can name the packet that came out of
    // turn.
    drop(session, "packet " + packetIdText(std::visit([](const auto& p) {
                                return static_cast<unsigned char>(p.id);
                              }, packet)) + " before logging in",
         "Log in first");
    return;
  }
  std::visit(Overloaded{
                 [&](const TSPackets::Ping& p) { ping(session, p); },
                 [&](const TSPackets::ChatMessage& p) { chat(session, p); },
                 [&](const TSPackets::Player& p) {
                   // While respawning, a bare ground flag is not passed to the fall tracker.
                   // Position reports go through move(), where fromOldLife() ends the respawn once
                   // the client reports near the spawn point.
                   if (!session.state.respawning)
                     footing(session, p.onGround);
                 },
                 [&](const TSPackets::PlayerPosition& p) {
                   move(session, p.x, p.y, p.z, p.stance, p.onGround);
                 },
                 [&](const TSPackets::PlayerLook& p) { look(session, p.yaw, p.pitch); },
                 [&](const TSPackets::PlayerPosAndLook& p) {
                   // One report, one update for the others.
                   session.state.yaw = p.yaw;
                   session.state.pitch = p.pitch;
                   move(session, p.x, p.y, p.z, p.stance, p.onGround);
                 },
                 [&](const TSPackets::PlayerDig& p) { dig(session, p); },
                 [&](const TSPackets::PlayerBlockPlace& p) { place(session, p); },
                 [&](const TSPackets::PlayerHoldingChange& p) { holdSlot(session, p); },
                 [&](const TSPackets::WindowClick& p) { click(session, p); },
                 [&](const TSPackets::CloseWindow& p) { closeWindow(session, p); },
                 [&](const TSPackets::Respawn&) { respawn(session); },
                 // A client owns to a refused click with a Transaction of its
                 // own, which changes nothing here; actions do not change this
                 // world either.
                 [](const auto&) {},
             },
             packet);
}

// The HandShake's connectionHash field carries the client's user name; the answer puts the
// server's connection hash in the same field.
void GameServer::handShake(Session& session, const TSPackets::HandShake& packet) {
  if (!validName(packet.connectionHash)) {
    drop(session, "invalid user name", "Invalid user name");
    return;
  }
  session.state.name = packet.connectionHash;
  session.state.phase = Session::Phase::AwaitLogin;
  m_log.line(label(session), " handshake");
  TSPackets::HandShake answer;
  answer.connectionHash = m_connectionHash;
  send(session, ServerPackets::bytes(answer));
}

// Login's entityId field carries the protocol version. A lower version is told the client is
// outdated, a higher one that the server is.
void GameServer::login(Session& session, const TSPackets::Login& packet) {
  if (packet.entityId != TSProtocol::Version) {
    drop(session, "protocol version " + std::to_string(packet.entityId),
         packet.entityId < TSProtocol::Version ? "Outdated client!" : "Outdated server!");
    return;
  }
  // An empty user name falls back to the one the handshake gave.
  const std::string name = packet.userName.empty() ? session.state.name : packet.userName;
  if (!validName(name)) {
    drop(session, "invalid user name", "Invalid user name");
    return;
  }
  session.state.name = name;
  // The account check runs only when the server is started with auth.
  if (m_options.auth && !m_accounts.takeJoin(name)) {
    drop(session, "no session join for this server", "Failed to verify username!");
    return;
  }
  if (nameInUse(name)) {
    drop(session, "name already playing", "That name is already playing");
    return;
  }
  welcome(session);
}

// Sets the phase to Playing first, so the player-list loop below already lists the player itself.
void GameServer::welcome(Session& session) {
  auto& player = session.state;
  player.phase = Session::Phase::Playing;
  // Entity ids are handed out in increasing order here.
  player.entityId = m_nextPlayerEntityId++;
  player.x = m_spawn.x + 0.5;
  player.y = m_spawn.y;
  player.z = m_spawn.z + 0.5;
  player.stance = player.y + TSProtocol::EyeHeight;
  // Starting shown at the spawn makes the first showMove() send only what changed since.
  player.shown = toFixed(player.x, player.y, player.z);
  player.chunkX = columnOf(player.x);
  player.chunkZ = columnOf(player.z);
  // Marks the start of the ping measurement that ping() finishes.
  player.pingSentAt = Clock::now();
  m_somebodyPlayed = true;
  m_log.line(label(session), " logged in as entity ", player.entityId, " at ", m_spawn.x, ", ",
             m_spawn.y, ", ", m_spawn.z);

  TSPackets::Login answer;
  answer.entityId = player.entityId;
  answer.userName = "";
  answer.mapSeed = m_options.seed;
  answer.serverMode = ServerMode;
  answer.dimension = Dimension;
  answer.difficulty = Difficulty;
  answer.worldHeight = WorldHeight;
  answer.maxPlayers = MaxPlayers;
  send(session, ServerPackets::bytes(answer));

  TSPackets::SpawnPoint spawn;
  spawn.x = m_spawn.x;
  spawn.y = m_spawn.y;
  spawn.z = m_spawn.z;
  send(session, ServerPackets::bytes(spawn));

  send(session, timePacket());
  send(session, chatPacket("Welcome to the local world, " + player.name + "!"));

  // The others and the player list (the player included) after the mobs.
  for (const std::string& packet : othersFor(session))
    send(session, packet);
  // Each playing session, this one included, goes into the new player's list.
  for (const auto& entry : m_sessions)
    if (entry.second->state.phase == Session::Phase::Playing)
      send(session, listItemPacket(entry.second->state, true));
  // Tells the other players of the new one: its entity, its list entry and a chat line.
  broadcast(namedSpawnPacket(player), &session);
  broadcast(listItemPacket(player, true), &session);
  broadcast(chatPacket(player.name + " joined the world"), &session);

  // The position comes once the ground under the player is there.
  session.streamAround(player.chunkX, player.chunkZ);
  session.holdUntilNearLoaded(placePacket(player));
  // Fall tracking starts from the spawn height.
  player.fall.placed(player.y);
  send(session, windowItemsPacket(player.items));
  send(session, healthPacket(player.health));
}

// Mobs come first, then every other playing player, never the session itself.
std::vector<std::string> GameServer::othersFor(const Session& session) const {
  std::vector<std::string> others = m_mobs.spawnPackets();
  for (const auto& entry : m_sessions) {
    const Session& other = *entry.second;
    if (other.state.phase == Session::Phase::Playing && &other != &session)
      others.push_back(namedSpawnPacket(other.state));
  }
  return others;
}

// Always faces yaw 0 and pitch 0 on the ground, with the player's own stance.
std::string GameServer::placePacket(const Session::PlayerState& player) {
  TSPackets::PlayerPosAndLook position;
  position.x = player.x;
  position.y = player.y;
  position.stance = player.stance;
  position.z = player.z;
  position.yaw = 0;
  position.pitch = 0;
  position.onGround = true;
  return ServerPackets::bytes(position);
}

// Uses the same constants and seed as welcome()'s Login.
TSPackets::Respawn GameServer::respawnPacket() const {
  TSPackets::Respawn respawn;
  respawn.dimension = Dimension;
  respawn.difficulty = Difficulty;
  respawn.creativeMode = static_cast<signed char>(ServerMode);
  respawn.worldHeight = static_cast<unsigned char>(WorldHeight);
  respawn.mapSeed = m_options.seed;
  return respawn;
}

// An answer in time measures the player's ping, which every player's list
// shows.
void GameServer::ping(Session& session, const TSPackets::Ping& packet) {
  auto& player = session.state;
  // An answer whose id is not the pending one is ignored.
  if (packet.keepAliveId != player.pendingPing)
    return;
  // Clears the pending id, then measures from pingSentAt and shows the new ping to everyone, the
  // player included.
  player.pendingPing = 0;
  player.ping =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - player.pingSentAt);
  broadcast(listItemPacket(player, true));
}

// The log keeps the full message; the broadcast line is cut by chatPacket() and reaches the sender
// as well.
void GameServer::chat(Session& session, const TSPackets::ChatMessage& packet) {
  m_log.line("chat <", session.state.name, "> ", packet.message);
  broadcast(chatPacket("<" + session.state.name + "> " + packet.message));
}

void GameServer::move(Session& session, double x, double y, double z, double stance,
                      bool onGround) {
  // A non-finite or far-off coordinate drops the session before anything is stored.
  if (!validPosition(x, y, z, stance)) {
    drop(session, "invalid position", "Illegal position");
    return;
  }
  // A report from before the respawn is discarded whole.
  if (fromOldLife(session, x, y, z))
    return;
  auto& player = session.state;
  player.x = x;
  player.y = y;
  player.z = z;
  player.stance = stance;
  const std::int32_t chunkX = columnOf(x);
  const std::int32_t chunkZ = columnOf(z);
  // Columns are streamed only when the column changes, not on every move.
  if (chunkX != player.chunkX || chunkZ != player.chunkZ) {
    player.chunkX = chunkX;
    player.chunkZ = chunkZ;
    m_log.line(label(session), " entered column ", chunkX, ", ", chunkZ);
    session.streamAround(chunkX, chunkZ);
  }
  showMove(session);
  // Footing comes after the move is shown, so a fall that hurts is checked at the new height.
  footing(session, onGround);
}

void GameServer::look(Session& session, float yaw, float pitch) {
  session.state.yaw = yaw;
  session.state.pitch = pitch;
  showMove(session);
}

// The fixed-point position and byte angles are compared, not the doubles. A turn too small to
// change angleByte sends nothing.
void GameServer::showMove(Session& session) {
  auto& player = session.state;
  const FixedPosition now = toFixed(player.x, player.y, player.z);
  const signed char yaw = angleByte(player.yaw);
  const signed char pitch = angleByte(player.pitch);
  if (now == player.shown && yaw == player.shownYaw && pitch == player.shownPitch)
    return;
  // The packet is built from the old shown position before shown is replaced, so it carries the
  // change since the last broadcast.
  const std::string packet = movePacket(player.entityId, player.shown, now, yaw, pitch);
  player.shown = now;
  player.shownYaw = yaw;
  player.shownPitch = pitch;
  broadcast(packet, &session);
}

} // namespace Server
