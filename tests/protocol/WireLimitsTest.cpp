/*
 * Checks how the readers handle lengths and counts taken from the wire. A negative one throws a
 * WireFault that names what it counts, before any later byte is read. A huge one with nothing
 * behind it must fail for missing bytes without a matching allocation, throwing NeedMoreBytes from
 * memory and asio::system_error from a closed socket. A compressed block is bounded by
 * Inflate::inputBound of its expected inflated size, and AllocationProbe records the largest
 * allocation made between reset and the check.
 */
#include <functional>
#include <limits>
#include <vector>

#include "AllocationProbe.h"
#include "WireFixture.h"
#include "protocol/Inflate.h"
#include "protocol/TSPackets.h"
#include "protocol/WireFault.h"

using namespace TSDataTypes;

namespace {

constexpr int Huge = std::numeric_limits<int>::max();
// The payload size of a full map-chunk column (32768 type bytes plus three nibble lists).
constexpr std::size_t Column = 81920;
// Far below what the counts above would take.
constexpr std::size_t SmallFootprint = 256 * 1024;

struct ReadCase {
  const char* name;
  Wire wire;
  std::function<void(WireInput&)> read;
};

template <typename Packet> void parsePacket(WireInput& in) {
  Packet packet;
  packet.parse(in);
}

// Bounds the inflated output to one column.
void parseColumn(WireInput& in) { parseCompressed(in, Column); }

// The reader points into the caller's string, which must outlive it.
ByteReader readerOf(const std::string& bytes) {
  return ByteReader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

} // namespace

// A negative length or count is a protocol fault that says what it counts,
// before anything more is read.
TEST(WireLimits, NegativeLengthsAndCountsAreWireFaults) {
  struct NegativeCase {
    ReadCase read;
    const char* fault;
  };
  // Cases with an empty wire pass the length straight to the reader, so no bytes are needed before
  // the fault.
  const std::vector<NegativeCase> cases = {
      {{"string8", {0xFF, 0xFF}, [](WireInput& in) { parseString8(in); }},
       "negative string length -1"},
      {{"string16", {0xFF, 0xFE}, [](WireInput& in) { parseString16(in); }},
       "negative string length -2"},
      {{"metadata string16", {0x80, 0x80, 0x00}, [](WireInput& in) { parseMeta(in); }},
       "negative metadata string length -32768"},
      {{"byte array", {}, [](WireInput& in) { parseByteArray(in, -1); }},
       "negative byte array length -1"},
      {{"short array", {}, [](WireInput& in) { parseShortArray(in, -1); }},
       "negative short array length -1"},
      {{"compressed", Wire().i32(-1), parseColumn}, "negative compressed block length -1"},
      {{"block changes", Wire().i32(0).i32(0).i16(-1), parsePacket<TSPackets::MultiBlockChange>},
       "negative block change count -1"},
      {{"explosion", Wire().i32(0).i8(0).i32(0).i32(0).i32(-5), parsePacket<TSPackets::Explosion>},
       "negative explosion record count -5"},
      {{"window items", Wire().i8(0).i16(-3), parsePacket<TSPackets::WindowItems>},
       "negative window item count -3"},
  };
  for (const NegativeCase& c : cases) {
    SCOPED_TRACE(c.read.name);
    const std::string bytes = c.read.wire.bytes();
    ByteReader reader = readerOf(bytes);
    try {
      c.read.read(reader);
      ADD_FAILURE() << "no fault";
    } catch (const WireFault& fault) {
      EXPECT_STREQ(fault.what(), c.fault);
      // All the bytes are consumed, which means the count itself was read but nothing after it.
      EXPECT_EQ(reader.consumed(), bytes.size()) << "read beyond the count";
    }
  }
}

// A count announced on the wire must not become memory before its bytes
// arrive: from memory the read asks for the bytes at once, from a socket it
// ends at the missing bytes; both with a small footprint.
TEST(WireLimits, HugeCountsFollowedByNothingCostNoMemory) {
  const std::vector<ReadCase> cases = {
      {"string16", {0x7F, 0xFF}, [](WireInput& in) { parseString16(in); }},
      {"byte array", {}, [](WireInput& in) { parseByteArray(in, Huge); }},
      {"short array", {}, [](WireInput& in) { parseShortArray(in, Huge); }},
      {"compressed", Wire().i32(static_cast<int>(Inflate::inputBound(MaxInflated))),
       [](WireInput& in) { parseCompressed(in); }},
      {"explosion", Wire().i32(0).i8(0).i32(0).i32(0).i32(Huge),
       parsePacket<TSPackets::Explosion>},
      {"block changes", Wire().i32(0).i32(0).i16(0x7FFF), parsePacket<TSPackets::MultiBlockChange>},
      {"window items", Wire().i8(0).i16(0x7FFF), parsePacket<TSPackets::WindowItems>},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The extra 1000 zero bytes are far fewer than any count asks for, so the read must fail for
    // lack of bytes rather than reserve memory for the full count up front.
    const std::string bytes = c.wire.bytes() + std::string(1000, '\0');
    ByteReader reader = readerOf(bytes);
    AllocationProbe::reset();
    EXPECT_THROW(c.read(reader), NeedMoreBytes);
    EXPECT_LT(AllocationProbe::largest(), SmallFootprint);

    LoopbackPair pair;
    pair.feed(bytes);
    // Closing the feed makes the socket read fail at the missing bytes instead of blocking.
    pair.closeFeed();
    SocketInput in(pair.client);
    AllocationProbe::reset();
    EXPECT_THROW(c.read(in), asio::system_error);
    EXPECT_LT(AllocationProbe::largest(), SmallFootprint);
  }
}

// A compressed block longer than any that inflates to the expected size is
// refused by its length, before its bytes are waited for.
TEST(WireLimits, CompressedBlockLongerThanItsBoundIsRefusedAtOnce) {
  // The longest compressed block that could still inflate to Column bytes.
  const std::size_t bound = Inflate::inputBound(Column);
  // Only the 4-byte header is present, so the refusal must come from the length alone.
  for (const int length : {Huge, static_cast<int>(bound) + 1}) {
    SCOPED_TRACE(length);
    const Wire header = Wire().i32(length);
    ByteReader reader = readerOf(header);
    EXPECT_THROW(parseColumn(reader), WireFault);
  }
  const Wire atBound = Wire().i32(static_cast<int>(bound));
  ByteReader reader = readerOf(atBound);
  // A length exactly at the bound is accepted, and the read then asks for the block's bytes.
  EXPECT_THROW(parseColumn(reader), NeedMoreBytes);
}

TEST(WireLimits, CompressedBlockInflatesWithinItsBound) {
  const std::string text = "compressed block payload";
  // The bound equals the text's size, so inflating to exactly the bound succeeds.
  const std::vector<signed char> out = readWhole(
      Wire().compressed(text), [&](WireInput& in) { return parseCompressed(in, text.size()); });
  EXPECT_EQ(std::string(out.begin(), out.end()), text);
}

// Each broken block ends the read with a message instead of looping or
// allocating.
TEST(WireLimits, BrokenCompressedBlocksFailWithAMessage) {
  const std::string valid = zlibCompress(std::string(5000, 'x'));
  std::string corrupt = valid;
  // Inverting the bits of a middle byte corrupts the compressed stream.
  corrupt[valid.size() / 2] = static_cast<char>(~corrupt[valid.size() / 2]);
  std::string badHeader = valid;
  // Zeroing the first byte breaks the zlib header.
  badHeader[0] = 0x00;
  struct Case {
    const char* name;
    std::string block;
    std::size_t bound;
  };
  // "beyond the bound" inflates 5000 bytes into a limit of 4999. "bomb" inflates 64 MB of zeros
  // against a one-column limit.
  const std::vector<Case> cases = {
      {"empty", "", 5000},
      {"truncated", valid.substr(0, valid.size() / 2), 5000},
      {"without its trailer", valid.substr(0, valid.size() - 2), 5000},
      {"corrupt", corrupt, 5000},
      {"bad header", badHeader, 5000},
      {"beyond the bound", valid, 4999},
      {"bomb", zlibCompress(std::string(64 * 1024 * 1024, '\0')), 81920},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Wire block = Wire().i32(static_cast<int>(c.block.size())).raw(c.block);
    ByteReader reader = readerOf(block);
    AllocationProbe::reset();
    try {
      parseCompressed(reader, c.bound);
      ADD_FAILURE() << "no error";
    } catch (const WireFault& error) {
      // Any non-empty message passes; the text itself is not fixed.
      EXPECT_STRNE(error.what(), "");
    }
    // This holds for the failing blocks too, including the bomb, whose full output would be 64 MB.
    EXPECT_LT(AllocationProbe::largest(), SmallFootprint);
  }
}
