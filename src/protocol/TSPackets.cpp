/*
 * Defines how each packet's body is read from the wire and written back. The catalogue expansion
 * turns every row into a parse and a writeToStream chosen by the row's Read and Write modes.
 * Packets whose layout depends on a value, or whose field order differs by direction, are written
 * out by hand after it. Packet::write puts the id byte before whatever writeToStream emits. Item
 * stacks share a pair of helpers that carry count and damage only when the item id passes that
 * packet's own test.
 */
#include "protocol/TSPackets.h"

#include "protocol/PositionLayouts.h"
#include "protocol/TSDataTypes.h"
#include "protocol/WireFault.h"

// parse and writeToStream of every catalogue row, generated from its Read and
// Write modes; the Custom ones with field orders or conditional tails follow
// by hand, the list payloads are in TSPacketPayloads.cpp.

namespace TSPackets {

using namespace TSDataTypes;

// Wraps the socket in a SocketInput so that the body is read through the WireInput overload, which
// serves any input and not only sockets.
void Packet::parse(asio::ip::tcp::socket& socket) {
  SocketInput in(socket);
  parse(in);
}

// The id byte always goes first, so a row whose Write mode is Nothing goes out as its id alone.
void Packet::write(std::ostream& out) const {
  writeByte(out, id);
  writeToStream(out);
}

// One field of a row: a field of kind Int expands to `name = parseInt(in);`, so each kind that is
// used needs a parse and a write function with that suffix.
#define TS_PARSE_FIELD(r, data, field)                                                             \
  TS_FIELD_NAME(field) = BOOST_PP_CAT(parse, TS_FIELD_KIND(field))(in);
#define TS_WRITE_FIELD(r, data, field) BOOST_PP_CAT(write, TS_FIELD_KIND(field))(out, TS_FIELD_NAME(field));

#define TS_REFUSAL_NotCall "I'm a client, I don't call this"
#define TS_REFUSAL_NotSend "I'm a client, I don't send this"
#define TS_REFUSAL_NeverReceive "I'm a client, I never receive this"

// Fields reads the row's fields in the order they are listed, and the write side walks the same
// list, so the two directions agree byte for byte.
#define TS_PARSE_Fields(Class, fields)                                                             \
  void Class::parse(WireInput& in) { BOOST_PP_SEQ_FOR_EACH(TS_PARSE_FIELD, ~, fields) }
// A refused direction throws WireFault with its fixed text and reads nothing from the input.
#define TS_PARSE_REFUSED(Class, text)                                                              \
  void Class::parse(WireInput&) { throw WireFault(text); }
#define TS_PARSE_NotCall(Class, fields) TS_PARSE_REFUSED(Class, TS_REFUSAL_NotCall)
#define TS_PARSE_NotSend(Class, fields) TS_PARSE_REFUSED(Class, TS_REFUSAL_NotSend)
#define TS_PARSE_NeverReceive(Class, fields) TS_PARSE_REFUSED(Class, TS_REFUSAL_NeverReceive)
// Custom expands to nothing, so that row's function has to be defined by hand.
#define TS_PARSE_Custom(Class, fields)

#define TS_WRITE_Fields(Class, fields)                                                             \
  void Class::writeToStream(std::ostream& out) const {                                             \
    BOOST_PP_SEQ_FOR_EACH(TS_WRITE_FIELD, ~, fields)                                               \
  }
#define TS_WRITE_Nothing(Class, fields)                                                            \
  void Class::writeToStream(std::ostream&) const {}
#define TS_WRITE_REFUSED(Class, text)                                                              \
  void Class::writeToStream(std::ostream&) const { throw WireFault(text); }
#define TS_WRITE_NotCall(Class, fields) TS_WRITE_REFUSED(Class, TS_REFUSAL_NotCall)
#define TS_WRITE_NotSend(Class, fields) TS_WRITE_REFUSED(Class, TS_REFUSAL_NotSend)
#define TS_WRITE_NeverReceive(Class, fields) TS_WRITE_REFUSED(Class, TS_REFUSAL_NeverReceive)
#define TS_WRITE_Custom(Class, fields)

// Pastes the row's Read and Write modes onto the TS_PARSE_ and TS_WRITE_ prefixes to pick a macro;
// packetId and Dispatch are not used here.
#define TS_DEFINE_PACKET(packetId, Class, Read, Write, Dispatch, fields)                           \
  BOOST_PP_CAT(TS_PARSE_, Read)(Class, fields) BOOST_PP_CAT(TS_WRITE_, Write)(Class, fields)

TS_PACKET_CATALOGUE(TS_DEFINE_PACKET)

namespace {

// Item-stack tails: count and damage follow the item id only when it passes
// the packet's test.
void parseSlotTail(WireInput& in, bool present, signed char& count,
                   short& damage) {
  // Reading and writing test the same condition, so a stack without count and damage goes over the
  // wire as its id alone.
  if (present) {
    count = parseByte(in);
    damage = parseShort(in);
  }
}

void writeSlotTail(std::ostream& out, bool present, signed char count, short damage) {
  if (present) {
    writeByte(out, count);
    writeShort(out, damage);
  }
}

} // namespace

// The server sends y after the stance, the client writes it before.
void PlayerPosAndLook::parse(WireInput& in) { inServerOrder(*this, FieldReader{in}); }

// Always writes in the client's order, whichever order the fields were read in.
void PlayerPosAndLook::writeToStream(std::ostream& out) const {
  inClientOrder(*this, FieldWriter{out});
}

// Some servers send this packet too, in the layout the client writes.
void PlayerPosition::parse(WireInput& in) { inClientOrder(*this, FieldReader{in}); }

// Reading and writing share the client layout, so this packet comes back out as it went in.
void PlayerPosition::writeToStream(std::ostream& out) const {
  inClientOrder(*this, FieldWriter{out});
}

// The server takes at most 100 characters of chat.
void ChatMessage::writeToStream(std::ostream& out) const { writeString16(out, message, 100); }

void PlayerBlockPlace::parse(WireInput& in) {
  x = parseInt(in);
  y = parseByte(in);
  z = parseInt(in);
  direction = parseByte(in);
  itemId = parseShort(in);
  // Here any negative id means an empty hand: with itemId -1 the packet ends after the id, and
  // with 5 a count byte and a damage short follow it.
  parseSlotTail(in, itemId >= 0, itemCount, damage);
}

void PlayerBlockPlace::writeToStream(std::ostream& out) const {
  writeInt(out, x);
  writeByte(out, y);
  writeInt(out, z);
  writeByte(out, direction);
  writeShort(out, itemId);
  writeSlotTail(out, itemId >= 0, itemCount, damage);
}

void WindowClick::parse(WireInput& in) {
  windowId = parseByte(in);
  slot = parseShort(in);
  rightClick = parseBool(in);
  actionNumber = parseShort(in);
  shift = parseBool(in);
  itemId = parseShort(in);
  // Only -1 marks an empty slot here, unlike the block-place test, so an id of -2 would still be
  // followed by count and damage.
  parseSlotTail(in, itemId != -1, itemCount, damage);
}

void WindowClick::writeToStream(std::ostream& out) const {
  writeByte(out, windowId);
  writeShort(out, slot);
  writeBool(out, rightClick);
  writeShort(out, actionNumber);
  writeBool(out, shift);
  writeShort(out, itemId);
  writeSlotTail(out, itemId != -1, itemCount, damage);
}

void SetSlot::parse(WireInput& in) {
  windowId = parseByte(in);
  slot = parseShort(in);
  itemId = parseShort(in);
  // Uses the same -1 test as WindowClick.
  parseSlotTail(in, itemId != -1, itemCount, damage);
}

void AddObject::parse(WireInput& in) {
  entityId = parseInt(in);
  type = parseByte(in);
  x = parseInt(in);
  y = parseInt(in);
  z = parseInt(in);
  flag = parseInt(in);
  // With flag 0 the packet ends here and the three speeds keep whatever values they held; any
  // other flag is followed by three shorts.
  if (flag != 0) {
    speedX = parseShort(in);
    speedY = parseShort(in);
    speedZ = parseShort(in);
  }
}

} // namespace TSPackets
