// One play per connection: every packet the client takes has its one owner
// while a play runs, and a new connection, a respawn into another dimension
// or the session's end leaves nothing of the last play behind.

#include <map>
#include <string>

#include "ColumnPacket.h"
#include "PageFixture.h"
#include "session/PacketDispatch.h"

namespace {

using Owners = std::map<std::string, std::string>;

// The owner of each packet the client takes, by the catalogue's names.
Owners owners(const PacketDispatch& dispatch) {
  Owners found;
#define TS_OWNER_Dispatched(packetId, Class)                                                       \
  found[#Class] = dispatch.owner(packetId) ? dispatch.owner(packetId) : "none";
#define TS_OWNER_Unknown(packetId, Class)
#define TS_OWNER(packetId, Class, Read, Write, Dispatch, fields) TS_OWNER_##Dispatch(packetId, Class)
  TS_PACKET_CATALOGUE(TS_OWNER)
#undef TS_OWNER
#undef TS_OWNER_Unknown
#undef TS_OWNER_Dispatched
  return found;
}

// The packets whose state a part of the client owns; every other packet the
// client takes only prints its log lines.
const Owners OwnedPackets = {
    {"Ping", "session"},          {"Login", "session"},
    {"HandShake", "session"},     {"TimeUpdate", "session"},
    {"SpawnPoint", "session"},    {"PlayerPosition", "session"},
    {"PlayerPosAndLook", "session"}, {"StateChange", "session"},
    {"Respawn", "session"},       {"Disconnect", "session"},
    {"ChatMessage", "chat"},      {"Prechunk", "world"},
    {"MapChunk", "world"},        {"MultiBlockChange", "world"},
    {"BlockChange", "world"},     {"MobSpawn", "entities"},
    {"NamedEntitySpawn", "entities"}, {"PickupSpawn", "entities"},
    {"CollectItem", "entities"},  {"DestroyEntity", "entities"},
    {"EntityRelativeMove", "entities"}, {"EntityLook", "entities"},
    {"EntityLookAndMove", "entities"}, {"EntityTeleport", "entities"},
    {"EntityVelocity", "entities"}, {"EntityEquipment", "entities"},
    {"WindowItems", "inventory"}, {"SetSlot", "inventory"},
    {"OpenWindow", "inventory"},  {"CloseWindow", "inventory"},
    {"UpdateProgressBar", "inventory"}, {"Transaction", "inventory"},
    {"UpdateHealth", "health"},   {"PlayerListItem", "players"},
};

Owners expectedOwners(const Owners& all, bool playing) {
  Owners expected;
  for (const auto& [packet, owner] : all) {
    const auto owned = OwnedPackets.find(packet);
    const bool ofThePlay = owned != OwnedPackets.end() && owned->second != "session" &&
                           owned->second != "chat";
    expected[packet] =
        owned == OwnedPackets.end() || (ofThePlay && !playing) ? "log" : owned->second;
  }
  return expected;
}

TEST_F(PageTest, EveryPacketHasItsOwnerWhileAPlayRuns) {
  const PacketDispatch& dispatch = m_page->session().dispatch();
  const Owners before = owners(dispatch);
  EXPECT_EQ(before, expectedOwners(before, false)) << "no play yet";
  for (const auto& [packet, owner] : OwnedPackets)
    EXPECT_EQ(before.count(packet), 1u) << packet << " is not a packet the client takes";
  connectAndLogIn();
  const Owners playing = owners(dispatch);
  EXPECT_EQ(playing, expectedOwners(playing, true));
}

class PlayLife : public PageTest {
protected:
  // A play with something of every kind: a chunk, a mob, an item in the
  // hotbar and the slot that holds it, hearts, a listed player and a chest
  // open.
  void fillThePlay() {
    serverSend(prechunk(0, 0, true));
    serverSend(columnPacket({0, 0, 0}, [](int, int y, int) { return y < 60 ? 1 : 0; }));
    TSPackets::MobSpawn mob;
    mob.entityId = 5;
    mob.mobType = 50;
    mob.y = 61 * 32;
    mob.metadata = {0x7F};
    serverSend(mob);
    TSPackets::SetSlot slot;
    slot.windowId = 0;
    slot.slot = 38;
    slot.itemId = 1;
    slot.itemCount = 3;
    serverSend(slot);
    TSPackets::UpdateHealth health;
    health.health = 14;
    health.food = 20;
    serverSend(health);
    TSPackets::PlayerListItem listed;
    listed.playerName = "Other";
    listed.online = true;
    serverSend(listed);
    TSPackets::OpenWindow chest;
    chest.windowId = 2;
    chest.slotCount = 27;
    serverSend(chest);
    pumpUntil([&] { return m_page->inventory().openWindow().has_value(); });
    pressKey(OIS::KC_3);
    ASSERT_TRUE(m_page->world()->model().isLoaded({0, 0, 0}));
    ASSERT_TRUE(m_page->entities()->contains(5));
    ASSERT_FALSE(m_page->inventory().hotbar(2).empty());
    ASSERT_EQ(m_page->inventory().held(), 2);
    ASSERT_TRUE(m_page->health().known());
    ASSERT_EQ(m_page->playerList().players().size(), 1u);
  }

  void respawnElsewhere() {
    TSPackets::Respawn respawn;
    respawn.dimension = -1;
    serverSend(respawn);
    pumpUntil([&] { return !m_page->inventory().openWindow(); });
  }
};

// What each way out of a play keeps of it: a new connection nothing; a
// respawn into another dimension the player's items, hearts and the
// server's players, but not the world, its entities or the open window.
TEST_F(PlayLife, NothingOfTheLastPlayStaysBehind) {
  connectAndLogIn();
  fillThePlay();
  respawnElsewhere();
  EXPECT_FALSE(m_page->world()->model().isLoaded({0, 0, 0}));
  EXPECT_EQ(m_page->entities()->size(), 0u);
  EXPECT_FALSE(m_page->inventory().shown());
  EXPECT_FALSE(m_page->inventory().hotbar(2).empty()) << "the items stay with the player";
  EXPECT_EQ(m_page->health().health(), 14);
  EXPECT_EQ(m_page->playerList().players().size(), 1u);

  // With the chest up the connect key stays with the window: the command
  // goes straight to the client.
  fillThePlay();
  m_page->connectToServer();
  acceptConnection();
  playLogIn();
  EXPECT_FALSE(m_page->world()->model().isLoaded({0, 0, 0}));
  EXPECT_EQ(m_page->entities()->size(), 0u);
  EXPECT_FALSE(m_page->inventory().shown());
  EXPECT_TRUE(m_page->inventory().hotbar(2).empty());
  EXPECT_EQ(m_page->inventory().held(), 0) << "a new server knows of no held slot";
  EXPECT_FALSE(m_page->health().known());
  EXPECT_TRUE(m_page->playerList().players().empty());

  fillThePlay();
  TSPackets::Disconnect kick;
  kick.reason = "bye";
  serverSend(kick);
  pumpUntil([&] { return !m_page->connected(); });
  m_page->tick();
  EXPECT_EQ(m_page->play(), nullptr);
  EXPECT_EQ(m_page->world(), nullptr);
  const Owners after = owners(m_page->session().dispatch());
  EXPECT_EQ(after, expectedOwners(after, false)) << "the play's packets went back to the log";
}

} // namespace
