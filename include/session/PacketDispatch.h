#ifndef SESSION_PACKET_DISPATCH_H
#define SESSION_PACKET_DISPATCH_H

// Where each packet from the server goes, built from the packet catalogue:
// a table from id to "parse this class from the received bytes, then call
// its handler". Each packet class has one owner, the part of the client
// whose state it changes (the session, the world, the entities, ...): the
// owner registers its handler. A packet class that no part owns goes to
// its log lines (PacketLog.h), under the owner LogOwner.

#include <array>
#include <functional>
#include <string>

#include "protocol/ByteReader.h"
#include "protocol/TSPackets.h"

class PacketDispatch {
public:
  template <class Packet> using Handler = std::function<void(const Packet&)>;
  // A part of the client that handles packets, by name: a string with
  // static storage.
  using Owner = const char*;
  static constexpr Owner LogOwner = "log";

  PacketDispatch();

  // Whether packets with this id are taken: the catalogue's Dispatched rows.
  static constexpr bool dispatches(unsigned char id) { return dispatchedIds()[id]; }

  // Packets of the class go to the owner's handler from now on. Throws
  // std::logic_error when another owner has them: a packet has one owner.
  // Not while a packet of the class is being handled.
  template <class Packet> void on(Owner owner, Handler<Packet> handler) {
    static_assert(dispatches(Packet::Id), "the client does not take this packet");
    take(Packet::Id, owner);
    m_handlers[Packet::Id] = [handler = std::move(handler)](const TSPackets::Packet& packet) {
      handler(static_cast<const Packet&>(packet));
    };
  }
  // The owner's packets go back to their log lines.
  void release(Owner owner);
  // Who handles packets with the id: LogOwner for those nobody owns, null
  // for ids that are not taken.
  Owner owner(unsigned char id) const { return m_owners[id]; }

  // Parses the packet at the reader, id byte first, calls whole() as soon as
  // it has been read whole, then hands it to its handler. Throws
  // NeedMoreBytes while the packet is incomplete, UnknownPacketId for an id
  // that is not taken, and what parsing and the handler throw.
  void receive(ByteReader& reader, const std::function<void()>& whole) const;

private:
  using Erased = std::function<void(const TSPackets::Packet&)>;
  using Receiver = void (PacketDispatch::*)(ByteReader&, const std::function<void()>&) const;

  static constexpr std::array<bool, 256> dispatchedIds() {
    std::array<bool, 256> ids{};
#define TS_DISPATCHED_ID_Dispatched(packetId) ids[packetId] = true;
#define TS_DISPATCHED_ID_Unknown(packetId)
#define TS_DISPATCHED_ID(packetId, Class, Read, Write, Dispatch, fields)                           \
  TS_DISPATCHED_ID_##Dispatch(packetId)
    TS_PACKET_CATALOGUE(TS_DISPATCHED_ID)
#undef TS_DISPATCHED_ID
#undef TS_DISPATCHED_ID_Unknown
#undef TS_DISPATCHED_ID_Dispatched
    return ids;
  }

  static const std::array<Receiver, 256>& receivers();
  template <class Packet>
  void receiveAs(ByteReader& reader, const std::function<void()>& whole) const;
  void take(unsigned char id, Owner owner);

  std::array<Erased, 256> m_handlers;
  std::array<Owner, 256> m_owners{};
  // The log handler of each id, for the packets an owner gives back.
  std::array<Erased, 256> m_logHandlers;
};

// The packets one part of the client handles, for as long as it lives: it
// takes them over when it registers its handlers, and gives them back to
// the log when it goes.
class PacketRoutes {
public:
  PacketRoutes(PacketDispatch& dispatch, PacketDispatch::Owner owner)
      : m_dispatch(dispatch), m_owner(owner) {}
  ~PacketRoutes() { m_dispatch.release(m_owner); }
  PacketRoutes(const PacketRoutes&) = delete;
  PacketRoutes& operator=(const PacketRoutes&) = delete;

  template <class Packet> void on(PacketDispatch::Handler<Packet> handler) {
    m_dispatch.on<Packet>(m_owner, std::move(handler));
  }

private:
  PacketDispatch& m_dispatch;
  PacketDispatch::Owner m_owner;
};

#endif
