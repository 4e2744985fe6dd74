/*
 * Routes each incoming packet to a handler by its one-byte id. The constructor gives every
 * catalogue class marked Dispatched a logging handler owned by LogOwner and keeps a copy of it.
 * take records which named owner holds an id, and release gives that owner's ids back to logging.
 * receive reads the id, then a receiver from the shared table parses the packet, calls whole and
 * then calls the id's handler.
 */
#include "session/PacketDispatch.h"

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "log/Log.h"
#include "protocol/UnknownPacketId.h"
#include "protocol/WireFault.h"
#include "session/PacketLog.h"

namespace {

// Two lowercase hex digits, zero-padded: id 10 gives "0a" and 255 gives "ff".
std::string hexByte(unsigned char id) {
  std::ostringstream text;
  text << std::hex << std::setw(2) << std::setfill('0') << unsigned(id);
  return text.str();
}

} // namespace

PacketDispatch::PacketDispatch() {
// The copy in m_logHandlers is what release puts back once an owner lets go of the id.
#define TS_LOG_HANDLER_Dispatched(Class)                                                           \
  on<TSPackets::Class>(LogOwner, [](const TSPackets::Class& packet) { logPacket(packet); });      \
  m_logHandlers[TSPackets::Class::Id] = m_handlers[TSPackets::Class::Id];
#define TS_LOG_HANDLER_Unknown(Class)
#define TS_LOG_HANDLER(packetId, Class, Read, Write, Dispatch, fields)                             \
  TS_LOG_HANDLER_##Dispatch(Class)
  TS_PACKET_CATALOGUE(TS_LOG_HANDLER)
#undef TS_LOG_HANDLER
#undef TS_LOG_HANDLER_Unknown
#undef TS_LOG_HANDLER_Dispatched
}

void PacketDispatch::take(unsigned char id, Owner owner) {
  const Owner current = m_owners[id];
  // An owner may replace LogOwner or take its own id again; only a differently named owner throws,
  // and the message names both owners.
  if (current && current != LogOwner && std::string(current) != owner)
    throw std::logic_error("packet 0x" + hexByte(id) + " has two owners: " + current + " and " +
                           owner);
  m_owners[id] = owner;
}

void PacketDispatch::release(Owner owner) {
  // Owners are matched by their text, not by pointer.
  for (std::size_t id = 0; id < m_owners.size(); ++id)
    if (m_owners[id] && std::string(m_owners[id]) == owner) {
      m_owners[id] = LogOwner;
      m_handlers[id] = m_logHandlers[id];
    }
}

template <class Packet>
void PacketDispatch::receiveAs(ByteReader& reader, const std::function<void()>& whole) const {
  Packet packet;
  packet.parse(reader);
  // whole runs only once parse has returned, so a parse that throws reaches neither whole nor the
  // handler.
  whole();
  m_handlers[Packet::Id](packet);
}

// The server means to end the session: a reason that cannot be read (a
// negative length) still ends in the kick's handler, with the fault for its
// reason.
template <>
void PacketDispatch::receiveAs<TSPackets::Disconnect>(ByteReader& reader,
                                                      const std::function<void()>& whole) const {
  TSPackets::Disconnect packet;
  try {
    packet.parse(reader);
  } catch (const WireFault& fault) {
    logInfo() << "disconnect crashed";
    packet.reason = fault.what();
  }
  // Unlike the general receiver, whole and the handler still run after a fault.
  whole();
  m_handlers[TSPackets::Disconnect::Id](packet);
}

const std::array<PacketDispatch::Receiver, 256>& PacketDispatch::receivers() {
  // Built once, on the first call, and shared by every PacketDispatch; ids not marked Dispatched
  // stay nullptr.
  static const std::array<Receiver, 256> table = [] {
    std::array<Receiver, 256> receivers{};
#define TS_RECEIVER_Dispatched(packetId, Class)                                                    \
  receivers[packetId] = &PacketDispatch::receiveAs<TSPackets::Class>;
#define TS_RECEIVER_Unknown(packetId, Class)
#define TS_RECEIVER(packetId, Class, Read, Write, Dispatch, fields)                                \
  TS_RECEIVER_##Dispatch(packetId, Class)
    TS_PACKET_CATALOGUE(TS_RECEIVER)
#undef TS_RECEIVER
#undef TS_RECEIVER_Unknown
#undef TS_RECEIVER_Dispatched
    return receivers;
  }();
  return table;
}

void PacketDispatch::receive(ByteReader& reader, const std::function<void()>& whole) const {
  std::uint8_t id = 0;
  // A one-byte id always indexes inside the 256-entry table.
  reader.read(&id, 1);
  const Receiver receiver = receivers()[id];
  if (receiver == nullptr) {
    throw UnknownPacketId();
  }
  (this->*receiver)(reader, whole);
}
