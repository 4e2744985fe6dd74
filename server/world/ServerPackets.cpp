/*
 * Serializes server-to-client packets into a stream, and reads the bodies of two client packets
 * whose id byte has already been consumed. Most writers come from the packet catalogue macro: each
 * entry whose Read kind is Fields gets a writer that sends the id and then each field with the
 * write function of its kind. Other kinds get no writer from the macro, and the packets below are
 * written by hand with their own layouts.
 */
#include "server/ServerPackets.h"

#include <stdexcept>

#include <zlib.h>

#include "protocol/PositionLayouts.h"
#include "protocol/TSDataTypes.h"

namespace ServerPackets {

using namespace TSDataTypes;

// BOOST_PP_CAT joins write with the field's kind, so a field of kind Int becomes writeInt(out,
// packet.name).
#define TS_SERVER_WRITE_FIELD(r, data, field)                                                      \
  BOOST_PP_CAT(write, TS_FIELD_KIND(field))(out, packet.TS_FIELD_NAME(field));
#define TS_SERVER_WRITER_Fields(Class, fields)                                                     \
  void write(std::ostream& out, const TSPackets::Class& packet) {                                  \
    writeByte(out, packet.id);                                                                     \
    BOOST_PP_SEQ_FOR_EACH(TS_SERVER_WRITE_FIELD, ~, fields)                                        \
  }
#define TS_SERVER_WRITER_Custom(Class, fields)
#define TS_SERVER_WRITER_NotCall(Class, fields)
#define TS_SERVER_WRITER_NeverReceive(Class, fields)
// Dispatches on the catalogue's Read column only; the Write and Dispatch columns are ignored here.
#define TS_SERVER_DEFINE_WRITER(packetId, Class, Read, Write, Dispatch, fields)                    \
  BOOST_PP_CAT(TS_SERVER_WRITER_, Read)(Class, fields)
TS_PACKET_CATALOGUE(TS_SERVER_DEFINE_WRITER)

void write(std::ostream& out, const TSPackets::PlayerPosAndLook& packet) {
  writeByte(out, packet.id);
  // Written in server order, while readPlayerPosAndLook below reads the same type in client order.
  TSPackets::inServerOrder(packet, TSPackets::FieldWriter{out});
}

namespace {

// Block types, then the metadata, block-light and sky-light values as one
// stream of nibbles, two to a byte, high half first.
std::vector<unsigned char> chunkPayload(const TSPackets::MapChunk& packet) {
  // All four lists must match, so that each block has one value of each.
  const std::size_t n = packet.type.size();
  if (packet.metadata.size() != n || packet.blockLight.size() != n || packet.skyLight.size() != n)
    throw std::invalid_argument("map chunk lists differ in length");
  std::vector<unsigned char> payload(packet.type.begin(), packet.type.end());
  // n type bytes plus 3n nibbles packed two to a byte: n = 16 gives 16 + 24 = 40. When 3n is odd,
  // the last byte keeps a zero low half.
  payload.reserve(n + (3 * n + 1) / 2);
  // The high flag carries across lists, so a list may start in the low half of a byte.
  bool high = true;
  for (const auto* list : {&packet.metadata, &packet.blockLight, &packet.skyLight}) {
    for (signed char value : *list) {
      const auto nibble = static_cast<unsigned char>(value & 0x0F);
      if (high)
        payload.push_back(static_cast<unsigned char>(nibble << 4));
      else
        payload.back() = static_cast<unsigned char>(payload.back() | nibble);
      high = !high;
    }
  }
  return payload;
}

std::vector<signed char> compress(const std::vector<unsigned char>& data) {
  // compressBound is zlib's worst-case size; compress2 replaces size with the real length, to
  // which the vector is then cut.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<signed char> compressed(size);
  if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, data.data(),
                static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::runtime_error("could not compress a map chunk");
  compressed.resize(size);
  return compressed;
}

} // namespace

void write(std::ostream& out, const TSPackets::MapChunk& packet) {
  // Compressing first means a bad chunk throws before any byte reaches the stream.
  std::vector<signed char> compressed = compress(chunkPayload(packet));
  writeByte(out, packet.id);
  writeInt(out, packet.x);
  writeShort(out, packet.y);
  writeInt(out, packet.z);
  writeByte(out, packet.sizeX);
  writeByte(out, packet.sizeY);
  writeByte(out, packet.sizeZ);
  // The compressed length is sent as an int just before the data.
  writeInt(out, static_cast<int>(compressed.size()));
  writeByteArray(out, std::move(compressed));
}

namespace {

void writeStack(std::ostream& out, short itemId, signed char count, short damage) {
  writeShort(out, itemId);
  // For an empty slot (-1) only the id is written; count and damage follow only a real item.
  if (itemId != -1) {
    writeByte(out, count);
    writeShort(out, damage);
  }
}

} // namespace

void write(std::ostream& out, const TSPackets::SetSlot& packet) {
  writeByte(out, packet.id);
  writeByte(out, packet.windowId);
  writeShort(out, packet.slot);
  writeStack(out, packet.itemId, packet.itemCount, packet.damage);
}

void write(std::ostream& out, const TSPackets::WindowItems& packet) {
  const std::size_t count = packet.itemIds.size();
  // The three lists are parallel; a mismatch throws before anything is written to the stream.
  if (packet.itemCounts.size() != count || packet.damages.size() != count)
    throw std::invalid_argument("window item lists differ in length");
  writeByte(out, packet.id);
  writeByte(out, packet.windowId);
  writeShort(out, static_cast<short>(count));
  for (std::size_t i = 0; i < count; ++i)
    writeStack(out, packet.itemIds[i], packet.itemCounts[i], packet.damages[i]);
}

TSPackets::Player readPlayer(asio::ip::tcp::socket& socket) {
  SocketInput in(socket);
  TSPackets::Player packet;
  // Only the on-ground flag follows the id for this packet.
  packet.onGround = parseBool(in);
  return packet;
}

TSPackets::PlayerPosAndLook readPlayerPosAndLook(asio::ip::tcp::socket& socket) {
  SocketInput in(socket);
  TSPackets::PlayerPosAndLook packet;
  TSPackets::inClientOrder(packet, TSPackets::FieldReader{in});
  return packet;
}

} // namespace ServerPackets
