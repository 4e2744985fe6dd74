/*
 * Checks the packet classes listed in TS_PACKET_CATALOGUE against the bytes they read and write.
 * The catalogue macro is expanded into one CatalogueRow per entry, with the read and write modes
 * turned into text and lambdas that each build a fresh packet, so one loop can check every entry's
 * refused operations. The other tests build the expected bytes with Wire and compare them with
 * written(packet), or feed a body without its id byte to parsed<Packet>, which also requires every
 * shorter prefix to ask for more bytes.
 */
#include <boost/preprocessor/stringize.hpp>
#include <functional>
#include <vector>

#include "WireFixture.h"
#include "protocol/TSPackets.h"
#include "protocol/WireFault.h"

using namespace TSPackets;

namespace {

// One row per catalogue entry: its modes and calls on a fresh packet.
struct CatalogueRow {
  int id;
  const char* name;
  // The mode token as text, such as "NotCall" or "Nothing", matched by refusal().
  std::string read;
  std::string write;
  // Each call parses into a new packet, so no state carries over from one check to the next.
  std::function<void(WireInput&)> parse;
  std::function<void(std::ostream&)> writeToStream;
  // Returns the id as a signed char, so an id such as 0xFF comes back as -1; the unsigned cast in
  // the test undoes this.
  std::function<signed char()> packetId;
};

// Dispatch and fields are not used here. The trailing comma after each row lets the expanded
// entries sit directly in a braced initializer list.
#define TS_CATALOGUE_ROW(packetId, Class, Read, Write, Dispatch, fields)                           \
  CatalogueRow{packetId,                                                                           \
               #Class,                                                                             \
               BOOST_PP_STRINGIZE(Read),                                                           \
               BOOST_PP_STRINGIZE(Write),                                                          \
               [](WireInput& in) { Class().parse(in); },                                           \
               [](std::ostream& out) { Class().writeToStream(out); },                              \
               [] { return Class().id; }},

const std::vector<CatalogueRow> catalogue = {TS_PACKET_CATALOGUE(TS_CATALOGUE_ROW)};

// The text a refused operation throws, by its mode; none for the others.
std::string refusal(const std::string& mode) {
  // Any mode other than these three maps to the empty string, which the test reads as "not
  // refused".
  if (mode == "NotCall")
    return "I'm a client, I don't call this";
  if (mode == "NotSend")
    return "I'm a client, I don't send this";
  if (mode == "NeverReceive")
    return "I'm a client, I never receive this";
  return "";
}

// The text of the WireFault that the call throws; none when it throws none.
template <typename Call> std::string faultOf(Call call) {
  // Only WireFault is caught, so any other exception escapes and fails the test.
  try {
    call();
  } catch (const WireFault& fault) {
    return fault.what();
  }
  return "";
}

} // namespace

// What a client has no use for is refused, or written as nothing, without
// reading or writing a byte.
TEST(Packets, OperationsWithoutUseTouchNothing) {
  // 64 bytes of 0x01 give a parse enough input to get going if it read anything, so consumed()
  // staying at 0 shows the refusal comes before the first read.
  const std::string bytes(64, '\x01');
  for (const CatalogueRow& row : catalogue) {
    SCOPED_TRACE(row.name);
    // For example, id 0xFF comes back from packetId() as -1, and the cast turns it back into 255.
    EXPECT_EQ(static_cast<unsigned char>(row.packetId()), row.id);
    if (!refusal(row.read).empty()) {
      ByteReader reader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
      EXPECT_EQ(faultOf([&] { row.parse(reader); }), refusal(row.read));
      EXPECT_EQ(reader.consumed(), 0u);
    }
    std::ostringstream out;
    if (!refusal(row.write).empty()) {
      // A refused write must throw without putting anything in out, which is checked below.
      EXPECT_EQ(faultOf([&] { row.writeToStream(out); }), refusal(row.write));
    } else if (row.write == "Nothing") {
      // Only "Nothing" actually calls write. Its output must be empty, while the other modes leave
      // out untouched.
      row.writeToStream(out);
    }
    EXPECT_EQ(out.str(), "");
  }
}

TEST(Packets, PingTravelsAsIdAndInt) {
  Ping ping;
  ping.keepAliveId = 1;
  // The id byte 0x00 comes first, then keepAliveId as a big-endian 32-bit int.
  EXPECT_EQ(written(ping), Wire({0x00, 0x00, 0x00, 0x00, 0x01}).bytes());
  EXPECT_EQ(parsed<Ping>(Wire().i32(-7)).keepAliveId, -7);
}

TEST(Packets, LoginCarriesProtocolVersionSeventeen) {
  Login login;
  login.userName = "ab";
  // After the id and version 17, the name goes out as a string16, followed by zeros for the 64-bit
  // field, the int and four single bytes.
  EXPECT_EQ(written(login),
            Wire().i8(0x01).i32(17).string16("ab").i64(0).i32(0).i8(0).i8(0).i8(0).i8(0).bytes());
}

TEST(Packets, FieldsAreReadInCatalogueOrder) {
  const NamedEntitySpawn spawn = parsed<NamedEntitySpawn>(
      Wire().i32(42).string16("Bob").i32(-32).i32(2048).i32(96).i8(0x80).i8(0x10).i16(-1));
  EXPECT_EQ(spawn.entityId, 42);
  EXPECT_EQ(spawn.name, "Bob");
  EXPECT_EQ(spawn.x, -32);
  EXPECT_EQ(spawn.y, 2048);
  EXPECT_EQ(spawn.z, 96);
  // The byte 0x80 is read as signed, giving -128.
  EXPECT_EQ(spawn.yaw, -128);
  EXPECT_EQ(spawn.pitch, 0x10);
  EXPECT_EQ(spawn.currentItem, -1);

  const Respawn respawn = parsed<Respawn>(Wire().i8(-1).i8(2).i8(1).i16(128).i64(-5));
  EXPECT_EQ(respawn.dimension, -1);
  EXPECT_EQ(respawn.worldHeight, 128);
  EXPECT_EQ(respawn.mapSeed, -5);
}

// The server sends PlayerPosAndLook with the stance before y; the client
// writes y first, and PlayerPosition travels in that order both ways.
TEST(Packets, PositionPacketsKeepTheirFieldOrders) {
  const PlayerPosAndLook received =
      parsed<PlayerPosAndLook>(Wire().f64(1).f64(2).f64(3).f64(4).f32(90).f32(-45).i8(1));
  EXPECT_EQ(received.x, 1);
  EXPECT_EQ(received.stance, 2);
  EXPECT_EQ(received.y, 3);
  EXPECT_EQ(received.z, 4);
  EXPECT_EQ(received.yaw, 90);
  EXPECT_EQ(received.pitch, -45);
  EXPECT_TRUE(received.onGround);
  // The written order puts y (3) before stance (2), which is the reverse of the order received.
  EXPECT_EQ(written(received),
            Wire().i8(0x0D).f64(1).f64(3).f64(2).f64(4).f32(90).f32(-45).i8(1).bytes());

  // PlayerPosition uses the same order in both directions, so writing it is just id 0x0B followed
  // by the bytes it was parsed from.
  const Wire position = Wire().f64(1).f64(3).f64(2).f64(4).i8(1);
  const PlayerPosition moved = parsed<PlayerPosition>(position);
  EXPECT_EQ(moved.x, 1);
  EXPECT_EQ(moved.y, 3);
  EXPECT_EQ(moved.stance, 2);
  EXPECT_EQ(moved.z, 4);
  EXPECT_TRUE(moved.onGround);
  EXPECT_EQ(written(moved), Wire().i8(0x0B).raw(position).bytes());
}

// Item-stack tails and the object speed follow only when their test passes.
TEST(Packets, ConditionalTailsFollowTheirTest) {
  // -1 has no tail in any packet. -2 has a tail in SetSlot and WindowClick but not in
  // PlayerBlockPlace, and 0 and 5 have one everywhere.
  for (short itemId : {-1, -2, 0, 5}) {
    SCOPED_TRACE(itemId);
    // The tail is a count byte of 3 followed by a damage short of 9.
    const auto tail = [](bool present) { return present ? Wire().i8(3).i16(9).bytes() : ""; };
    const bool setSlotTail = itemId != -1;
    const SetSlot slot = parsed<SetSlot>(Wire().i8(1).i16(36).i16(itemId).raw(tail(setSlotTail)));
    EXPECT_EQ(slot.itemId, itemId);
    // When the tail is absent, count and damage stay at zero.
    EXPECT_EQ(slot.itemCount, setSlotTail ? 3 : 0);
    EXPECT_EQ(slot.damage, setSlotTail ? 9 : 0);

    // PlayerBlockPlace takes a tail only for non-negative ids, so -2 has none here.
    const bool placeTail = itemId >= 0;
    const Wire place = Wire().i32(10).i8(64).i32(-10).i8(1).i16(itemId);
    const PlayerBlockPlace placed = parsed<PlayerBlockPlace>(Wire(place).raw(tail(placeTail)));
    EXPECT_EQ(placed.itemCount, placeTail ? 3 : 0);
    EXPECT_EQ(written(placed), Wire().i8(0x0F).raw(place).raw(tail(placeTail)).bytes());

    WindowClick click;
    click.windowId = 2;
    click.slot = 7;
    click.actionNumber = 12;
    click.shift = true;
    click.itemId = itemId;
    click.itemCount = 3;
    click.damage = 9;
    // Bytes are id 0x66, window 2, slot short 7, action short 12 and shift 1, then the item id.
    // The tail follows SetSlot's rule (itemId != -1), so count 3 and damage 9 are dropped for -1.
    EXPECT_EQ(written(click),
              Wire({0x66, 2, 0, 7, 0, 0, 12, 1}).i16(itemId).raw(tail(setSlotTail)).bytes());
  }
  const Wire object = Wire().i32(5).i8(10).i32(1).i32(2).i32(3);
  // A flag of 0 ends the packet, and the speed fields keep their zero defaults.
  EXPECT_EQ(parsed<AddObject>(Wire(object).i32(0)).speedX, 0);
  // A non-zero flag brings three speed shorts after it.
  const AddObject thrown = parsed<AddObject>(Wire(object).i32(77).i16(-1).i16(2).i16(3));
  EXPECT_EQ(thrown.flag, 77);
  EXPECT_EQ(thrown.speedX, -1);
  EXPECT_EQ(thrown.speedY, 2);
  EXPECT_EQ(thrown.speedZ, 3);
}

TEST(Packets, DisconnectWritesItsReasonAsString16) {
  Disconnect disconnect;
  disconnect.reason = "Quit!";
  EXPECT_EQ(written(disconnect), Wire().i8(0xFF).string16("Quit!").bytes());
}

TEST_F(WireTest, PacketsParseFromASocketToo) {
  // The body arrives in two writes, so the socket parse must read across both of them.
  feed(Wire().i32(42).string16("Bob"));
  feed(Wire().i32(1).i32(2).i32(3).i8(4).i8(5).i16(6));
  NamedEntitySpawn spawn;
  spawn.parse(socket());
  EXPECT_EQ(spawn.name, "Bob");
  EXPECT_EQ(spawn.currentItem, 6);
}
