/*
 * Reads and writes the wire's primitive values: big-endian numbers, length-prefixed strings, raw
 * arrays, metadata lists and zlib-compressed blocks. Every count read from the wire passes
 * checkedCount. Array bodies go through readElements, which first asks the input for all their
 * bytes and then fills the vector in ReadStep slices. Compressed blocks are refused by their
 * stated length before their bytes are read.
 */
#include "protocol/TSDataTypes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "protocol/Inflate.h"
#include "protocol/String16.h"
#include "protocol/WireFault.h"

namespace TSDataTypes {

namespace {

// Counts come from the wire: memory grows by at most this much ahead of the
// bytes that have actually arrived.
constexpr std::size_t ReadStep = 64 * 1024;

// Key byte that ends a metadata list. It is checked before the key is split, since 0x7F shifted by
// five would read as type 3.
constexpr signed char MetaEnd = 0x7F;

// The first byte read is the most significant: bytes 0x01 0x02 give 0x0102, which is 258.
template <typename Unsigned> Unsigned readBigEndian(WireInput &in) {
  unsigned char bytes[sizeof(Unsigned)];
  in.read(bytes, sizeof bytes);
  Unsigned value = 0;
  for (unsigned char byte : bytes) {
    value = static_cast<Unsigned>(value << 8 | byte);
  }
  return value;
}

template <typename Unsigned> void writeBigEndian(std::ostream &out, Unsigned value) {
  char bytes[sizeof(Unsigned)];
  // Fills the array from its last byte backward, so 258 as 16 bits writes 0x01 then 0x02.
  for (std::size_t i = sizeof bytes; i-- > 0;) {
    bytes[i] = static_cast<char>(value & 0xFF);
    value = static_cast<Unsigned>(value >> 8);
  }
  out.write(bytes, sizeof bytes);
}

// Copies the bits unchanged, not the numeric value, so floats and doubles travel as the bit
// patterns of same-sized integers.
template <typename To, typename From> To bitCast(From value) {
  static_assert(sizeof(To) == sizeof(From), "same size");
  To result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

// Reads count elements' raw bytes. A large count fails on the first missing
// byte, not on memory.
template <typename Element> std::vector<Element> readElements(WireInput &in, std::size_t total) {
  in.expect(total * sizeof(Element));
  // Each slice is 64 KiB: 65536 chars, or 32768 two-byte shorts. Elements keep the byte order they
  // had on the wire.
  const std::size_t step = ReadStep / sizeof(Element);
  std::vector<Element> values;
  while (values.size() < total) {
    const std::size_t start = values.size();
    values.resize(start + std::min(step, total - start));
    in.read(values.data() + start, (values.size() - start) * sizeof(Element));
  }
  return values;
}

void skipBytes(WireInput &in, std::size_t count) {
  // A 16-byte scratch holds any fixed metadata value; the largest in the size table is 12.
  char bytes[16];
  in.read(bytes, count);
}

// Reads and drops the value of one metadata entry of the given type.
void skipMetaValue(WireInput &in, int type) {
  // Value sizes of types 0, 1, 2, 3, -, 5 (short, byte, short), 6 (three ints).
  static const std::size_t sizes[] = {1, 2, 4, 4, 0, 5, 12};
  // Type 4 is a string: a short count of two-byte units follows. It is read through readElements,
  // so a large count fails on missing bytes.
  if (type == 4) {
    readElements<char>(in, 2 * checkedCount(parseShort(in), "metadata string length"));
  } else {
    // The type is 0 to 6 here, since parseMeta rejects 7; the zero for type 4 is never used.
    skipBytes(in, sizes[type]);
  }
}

} // namespace

std::size_t checkedCount(std::int64_t count, const char *what) {
  // A negative count, such as a short length of -1, would become a huge size_t, so it is refused
  // here instead.
  if (count < 0) {
    throw WireFault("negative " + std::string(what) + " " + std::to_string(count));
  }
  return static_cast<std::size_t>(count);
}

signed char parseByte(WireInput &in) {
  return static_cast<signed char>(readBigEndian<std::uint8_t>(in));
}

bool parseBool(WireInput &in) {
  const signed char byte = parseByte(in);
  if (byte != 0 && byte != 1) {
    throw WireFault("invalid bool received");
  }
  return byte == 1;
}

// Signed results come from the unsigned big-endian value, so 0xFFFF reads as -1.
short parseShort(WireInput &in) { return static_cast<short>(readBigEndian<std::uint16_t>(in)); }

int parseInt(WireInput &in) { return static_cast<int>(readBigEndian<std::uint32_t>(in)); }

std::int64_t parseLong(WireInput &in) {
  return static_cast<std::int64_t>(readBigEndian<std::uint64_t>(in));
}

float parseFloat(WireInput &in) { return bitCast<float>(readBigEndian<std::uint32_t>(in)); }

double parseDouble(WireInput &in) { return bitCast<double>(readBigEndian<std::uint64_t>(in)); }

std::string parseString8(WireInput &in) {
  // Raw bytes, taken as they are with no charset conversion.
  const std::vector<char> bytes =
      readElements<char>(in, checkedCount(parseShort(in), "string length"));
  return std::string(bytes.begin(), bytes.end());
}

std::string parseString16(WireInput &in) {
  const std::size_t units = checkedCount(parseShort(in), "string length");
  // Two bytes per unit, so 3 units read 6 bytes.
  const std::vector<char> bytes = readElements<char>(in, 2 * units);
  return String16::decode(bytes.data(), bytes.size() / 2);
}

std::vector<signed char> parseByteArray(WireInput &in, int count) {
  return readElements<signed char>(in, checkedCount(count, "byte array length"));
}

std::vector<short> parseShortArray(WireInput &in, int count) {
  return readElements<short>(in, checkedCount(count, "short array length"));
}

std::vector<char> parseMeta(WireInput &in) {
  std::vector<char> types;
  for (signed char key = parseByte(in); key != MetaEnd; key = parseByte(in)) {
    // The top three bits of the key give the type, 0 to 7, and the low five are dropped: key 0x61
    // gives type 3.
    const int type = static_cast<unsigned char>(key) >> 5;
    if (type == 7) {
      throw WireFault("unknown metadata byte x");
    }
    skipMetaValue(in, type);
    types.push_back(static_cast<char>(type));
  }
  return types;
}

// The block is refused by its length, before its bytes are waited for: a
// hostile length must not make the client buffer more than the bound.
std::vector<signed char> parseCompressed(WireInput &in, std::size_t maxOutput) {
  const int length = parseInt(in);
  const std::size_t bound = Inflate::inputBound(maxOutput);
  // Lengths that are not positive skip this check: zero reads an empty block, and checkedCount
  // below refuses a negative one.
  if (length > 0 && static_cast<std::size_t>(length) > bound) {
    throw WireFault("compressed block of " + std::to_string(length) + " bytes, more than the " +
                    std::to_string(bound) + " that inflate to at most " +
                    std::to_string(maxOutput));
  }
  const std::vector<unsigned char> block =
      readElements<unsigned char>(in, checkedCount(length, "compressed block length"));
  // Throws unless the block inflates to a complete stream of at most maxOutput bytes.
  return Inflate::inflateBounded(block.data(), block.size(), maxOutput);
}

void writeByte(std::ostream &out, signed char value) {
  writeBigEndian(out, static_cast<std::uint8_t>(value));
}

void writeBool(std::ostream &out, bool value) { writeByte(out, value ? 1 : 0); }

void writeShort(std::ostream &out, short value) {
  writeBigEndian(out, static_cast<std::uint16_t>(value));
}

void writeInt(std::ostream &out, int value) {
  writeBigEndian(out, static_cast<std::uint32_t>(value));
}

void writeLong(std::ostream &out, std::int64_t value) {
  writeBigEndian(out, static_cast<std::uint64_t>(value));
}

void writeFloat(std::ostream &out, float value) {
  writeBigEndian(out, bitCast<std::uint32_t>(value));
}

void writeDouble(std::ostream &out, double value) {
  writeBigEndian(out, bitCast<std::uint64_t>(value));
}

void writeString8(std::ostream &out, std::string value) {
  writeShort(out, static_cast<short>(value.size()));
  out.write(value.data(), static_cast<std::streamsize>(value.size()));
}

void writeString16(std::ostream &out, std::string value, std::size_t maxUnits) {
  // Units are capped by both limits. The length prefix counts two-byte units, so 10 encoded bytes
  // write 5.
  const std::string units = String16::encode(value, std::min(maxUnits, String16::MaxUnits));
  writeShort(out, static_cast<short>(units.size() / 2));
  out.write(units.data(), static_cast<std::streamsize>(units.size()));
}

void writeByteArray(std::ostream &out, std::vector<signed char> value) {
  // No length prefix is written.
  out.write(reinterpret_cast<const char *>(value.data()),
            static_cast<std::streamsize>(value.size()));
}

void writeShortArray(std::ostream &out, std::vector<short> value) {
  // Shorts are written in memory byte order, the same order in which readElements reads them.
  out.write(reinterpret_cast<const char *>(value.data()),
            static_cast<std::streamsize>(value.size() * sizeof(short)));
}

void writeMeta(std::ostream &out, std::vector<char> value) {
  out.write(value.data(), static_cast<std::streamsize>(value.size()));
}

void writeCompressed(std::ostream &, std::vector<signed char>) {
  throw WireFault("not yet implemented");
}

} // namespace TSDataTypes
