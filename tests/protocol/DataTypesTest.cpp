/*
 * Checks the protocol's data types against byte lists built with Wire. Each scalar case pairs
 * bytes with a read check and a write, so one table proves both directions big-endian. Socket
 * reads are fed in pieces to show that they wait for bytes and fail at end of stream. Metadata
 * reads yield one type code per entry, up to the 0x7F end byte. Bools other than 0 or 1, and an
 * unknown metadata type, raise WireFault; arrays are read by a given count and written back
 * unchanged.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "WireFixture.h"
#include "protocol/WireFault.h"

using namespace TSDataTypes;

namespace {

struct ScalarCase {
  const char* name;
  Wire wire;
  std::function<void(const std::string&)> expectRead;
  std::function<void(std::ostream&)> write;
};

// Stringizes the type and value into the trace name, such as "Short -2", and pastes the type into
// the parse and write function names, so each case checks its value both ways.
#define SCALAR_CASE(Type, value, ...)                                                              \
  ScalarCase {                                                                                     \
    #Type " " #value, Wire{__VA_ARGS__},                                                           \
        [](const std::string& bytes) {                                                             \
          EXPECT_EQ(readWhole(bytes, [](WireInput& in) { return parse##Type(in); }), value);       \
        },                                                                                         \
        [](std::ostream& out) { write##Type(out, value); }                                         \
  }

const std::vector<ScalarCase> scalarCases = {
    SCALAR_CASE(Byte, 127, 0x7F),
    SCALAR_CASE(Byte, -1, 0xFF),
    SCALAR_CASE(Byte, -128, 0x80),
    SCALAR_CASE(Bool, false, 0x00),
    SCALAR_CASE(Bool, true, 0x01),
    SCALAR_CASE(Short, 0x1234, 0x12, 0x34),
    SCALAR_CASE(Short, -2, 0xFF, 0xFE),
    SCALAR_CASE(Short, -32768, 0x80, 0x00),
    SCALAR_CASE(Int, 0x12345678, 0x12, 0x34, 0x56, 0x78),
    SCALAR_CASE(Int, -1, 0xFF, 0xFF, 0xFF, 0xFF),
    SCALAR_CASE(Int, std::numeric_limits<int>::min(), 0x80, 0x00, 0x00, 0x00),
    SCALAR_CASE(Long, 0x0102030405060708, 1, 2, 3, 4, 5, 6, 7, 8),
    SCALAR_CASE(Long, -2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE),
    SCALAR_CASE(Float, 1.5f, 0x3F, 0xC0, 0x00, 0x00),
    SCALAR_CASE(Float, -2.0f, 0xC0, 0x00, 0x00, 0x00),
    SCALAR_CASE(Double, 1.0, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0),
    SCALAR_CASE(Double, -0.5, 0xBF, 0xE0, 0, 0, 0, 0, 0, 0),
    SCALAR_CASE(String8, std::string("ab"), 0x00, 0x02, 'a', 'b'),
    SCALAR_CASE(String16, std::string(), 0x00, 0x00),
    SCALAR_CASE(String16, std::string("abc"), 0x00, 0x03, 0x00, 'a', 0x00, 'b', 0x00, 'c'),
};

} // namespace

TEST(DataTypes, ScalarsReadAndWriteBigEndian) {
  for (const ScalarCase& c : scalarCases) {
    SCOPED_TRACE(c.name);
    // The Wire turns into its byte string here; the write below must give back exactly the same
    // bytes.
    c.expectRead(c.wire);
    std::ostringstream out;
    c.write(out);
    EXPECT_EQ(out.str(), c.wire.bytes());
  }
}

// Reads through a SocketInput wait for their bytes and fail when the
// connection ends first.
TEST_F(WireTest, SocketReadsWaitAndFailWhenThePeerClosesMidValue) {
  SocketInput in(socket());
  // The spare byte 0x01 and the later 0x02 make two of the four bytes of a second int before the
  // feed ends, so that read meets end of file mid-value.
  feed(Wire().i32(-7).i8(1));
  EXPECT_EQ(parseInt(in), -7);
  feed(Wire{0x02});
  endFeed();
  try {
    parseInt(in);
    FAIL() << "no error";
  } catch (const asio::system_error& error) {
    EXPECT_EQ(error.code(), asio::error::eof);
  }
}

TEST(DataTypes, MetadataKeepsOneTypeCodePerEntry) {
  struct Case {
    Wire wire;
    std::vector<char> types;
  };
  // The type code is the top three bits of each entry's first byte: 0x21 gives 1 and 0xA5 gives 5,
  // and the bytes after each one are as many as its type takes.
  const std::vector<Case> cases = {
      {{0x7F}, {}},
      {{0x00, 0x05, 0x7F}, {0}},
      {{0x21, 0x00, 0x0A, 0x7F}, {1}},
      {{0x42, 1, 2, 3, 4, 0x63, 1, 2, 3, 4, 0x7F}, {2, 3}},
      {{0x84, 0x00, 0x02, 0x00, 'h', 0x00, 'i', 0x7F}, {4}},
      {{0xA5, 0x00, 0x07, 0x40, 0x00, 0x00, 0xC6, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0x7F},
       {5, 6}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readWhole(c.wire, [](WireInput& in) { return parseMeta(in); }), c.types);
  }
  // 0x00 0x01 is a type 0 entry with value 1; 0xE0 then carries code 7, which the parser refuses.
  const Wire typeSeven = {0x00, 0x01, 0xE0, 0x00, 0x7F};
  ByteReader reader(reinterpret_cast<const unsigned char*>(typeSeven.bytes().data()),
                    typeSeven.bytes().size());
  EXPECT_THROW(parseMeta(reader), WireFault);
}

// A bool is 0 or 1 on the wire; any other byte is a protocol fault.
TEST(DataTypes, BoolsOtherThanZeroOrOneAreWireFaults) {
  for (const int byte : {0x02, 0x80, 0xFF}) {
    const std::string wire = Wire{byte};
    ByteReader reader(reinterpret_cast<const unsigned char*>(wire.data()), wire.size());
    try {
      parseBool(reader);
      ADD_FAILURE() << "no fault for " << byte;
    } catch (const WireFault& fault) {
      EXPECT_STREQ(fault.what(), "invalid bool received");
    }
  }
}

TEST(DataTypes, ArraysTakeTheirCountAndKeepShortsInWireOrder) {
  const std::string wire = Wire{0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  const std::vector<short> shorts =
      readWhole(wire, [](WireInput& in) { return parseShortArray(in, 3); });
  ASSERT_EQ(shorts.size(), 3u);
  // The raw memory equals the wire bytes, so each short keeps the big-endian byte order it arrived
  // in.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(shorts.data()), 6), wire);
  const std::vector<signed char> bytes =
      readWhole(wire, [](WireInput& in) { return parseByteArray(in, 6); });
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), wire);

  std::ostringstream out;
  writeShortArray(out, shorts);
  writeByteArray(out, bytes);
  // The expected output shows that writeMeta emits the listed bytes as given and adds no 0x7F end
  // byte.
  writeMeta(out, {0, 5, 6});
  EXPECT_EQ(out.str(), (wire + wire + Wire{0, 5, 6}.bytes()));
}
