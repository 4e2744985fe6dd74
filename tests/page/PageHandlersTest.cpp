/*
 * Exercises the page's packet handlers in a real window against the scripted server: configuration
 * read at start-up, position corrections and their echoes, the connect and disconnect keys, chunk
 * and block packets reaching the world model, and entity packets reaching the entity model and the
 * scene. Each test first plays the handshake and login through the fixture, then sends packets and
 * waits with pumpUntil or sync until the page has handled them. Only then does it inspect the
 * page's world, entities, camera and scene graph.
 */
#include <algorithm>
#include <limits>

#include <OgreMaterialManager.h>
#include <OgreSceneNode.h>

#include "ColumnPacket.h"
#include "PageFixture.h"
#include "entities/Mob.h"
#include "entities/Named.h"

namespace {

using Lines = std::vector<std::string>;

// A column of chunk `chunk` with a stone floor five blocks high.
TSPackets::MapChunk floorColumn(ChunkPosition chunk) {
  // Blocks with y 0 to 4 get type 1 and the rest type 0, so the floor's top face lies at y 5.
  return columnPacket(chunk, [](int, int y, int) { return y < 5 ? 1 : 0; });
}

// Shows that the configuration reader accepts a tab and a spaced colon as well as "=" between key
// and value.
class ConfiguredPage : public PageTest {
protected:
  std::string extraConfiguration() const override {
    return "[Controls]\nPreconfigured=wasd\n\n[Graphics]\nfov\t75\nFiltering : bilinear\n";
  }
};

// The "wasd" layout puts left shift in slot 5, and "bilinear" filtering becomes FO_LINEAR for
// minification. Reading the configuration connects nothing and creates no world.
TEST_F(ConfiguredPage, ReadsLayoutAndFieldOfView) {
  EXPECT_EQ(m_page->movementKeys()[Client::Forward], OIS::KC_W);
  EXPECT_EQ(m_page->movementKeys()[5], OIS::KC_LSHIFT);
  EXPECT_NEAR(m_page->shell().camera()->getFOVy().valueDegrees(), 75.0, 1e-4);
  EXPECT_EQ(Ogre::MaterialManager::getSingleton().getDefaultTextureFiltering(Ogre::FT_MIN),
            Ogre::FO_LINEAR);
  EXPECT_FALSE(m_page->connected());
  EXPECT_EQ(m_page->world(), nullptr);
}

// Without a [Controls] or [Graphics] section the page uses the arrow keys, a 120 degree field of
// view and 8x anisotropic filtering.
TEST_F(PageTest, DefaultsToArrowKeysAndWideView) {
  EXPECT_EQ(m_page->movementKeys()[Client::Forward], OIS::KC_UP);
  EXPECT_NEAR(m_page->shell().camera()->getFOVy().valueDegrees(), 120.0, 1e-4);
  Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
  EXPECT_EQ(materials.getDefaultTextureFiltering(Ogre::FT_MIN), Ogre::FO_ANISOTROPIC);
  EXPECT_EQ(materials.getDefaultAnisotropy(), 8u);
}

// The correction places the camera and turns it to the correction's look,
// which the echo carries.
TEST_F(PageTest, PositionCorrectionIsObeyedAndEchoed) {
  connectAndLogIn();
  m_page->shell().setCameraDirection(Ogre::Vector3::NEGATIVE_UNIT_Z);
  TSPackets::PlayerPosAndLook correction;
  correction.x = 5.5;
  correction.y = 70;
  correction.stance = 71.62;
  correction.z = -7.25;
  correction.yaw = 90;
  correction.pitch = 30;
  correction.onGround = true;
  serverSend(correction);
  const TSPackets::PlayerPosAndLook echo = receivePosition();
  EXPECT_EQ(echo.x, 5.5);
  EXPECT_EQ(echo.yaw, 90);
  EXPECT_EQ(echo.pitch, 30);
  const Ogre::Vector3 eye = m_page->shell().cameraNode()->getPosition();
  EXPECT_FLOAT_EQ(eye.x, 5.5f);
  EXPECT_FLOAT_EQ(eye.y, 71.62f);
  EXPECT_FLOAT_EQ(eye.z, -7.25f);
  // The page's own eye must match the camera, or the next tick would move the player from
  // somewhere else.
  EXPECT_FLOAT_EQ(m_page->eye().y, 71.62f) << "the next tick goes on from there";
  // Yaw 90 looks along -x, pitch 30 down.
  const Ogre::Vector3 view =
      m_page->shell().cameraNode()->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
  const Ogre::Real down = Ogre::Math::Sin(Ogre::Degree(30));
  const Ogre::Real level = Ogre::Math::Cos(Ogre::Degree(30));
  // The look is checked on the camera node's orientation; the echo fields above only show that the
  // packet was sent back.
  EXPECT_TRUE(view.directionEquals(Ogre::Vector3(-level, -down, 0), Ogre::Degree(0.01f))) << view;
}

// Key "0" sends a Disconnect and drops the world and the entity model, so both accessors return
// null afterwards.
TEST_F(PageTest, DisconnectKeySendsTheGoodbyeAndDropsTheWorld) {
  connectAndLogIn();
  pressKey(OIS::KC_0);
  EXPECT_EQ(serverReceive<TSPackets::Disconnect>().reason, "disconnect ferrowick");
  EXPECT_FALSE(m_page->connected());
  EXPECT_EQ(m_page->world(), nullptr);
  EXPECT_EQ(m_page->entities(), nullptr);
}

TEST_F(PageTest, SecondConnectStartsAnEmptyWorldWithoutGhosts) {
  Ogre::SceneNode* root = m_page->shell().cameraNode()->getParentSceneNode();
  // Measured before login, so the later counts show only what the play added to the scene.
  const std::size_t emptyScene = root->numChildren();
  connectAndLogIn();
  const ChunkPosition chunk(1, 0, 1);
  serverSend(prechunk(chunk.x, chunk.z, true));
  serverSend(floorColumn(chunk));
  TSPackets::MobSpawn mob;
  mob.entityId = 5;
  mob.mobType = 51;
  mob.metadata = {0x7F};
  serverSend(mob);
  // The world is updated inside the wait so that the column's mesh can finish and its chunk object
  // can appear.
  pumpUntil([&] {
    m_page->world()->update();
    return m_page->entities()->contains(5) && m_page->world()->view().chunkObject(chunk);
  });
  drawEntities();
  // The two extra children are the column's chunk object and the mob's mesh.
  EXPECT_EQ(root->numChildren(), emptyScene + 2);

  // "8" while connected says goodbye to the server first.
  pressKey(OIS::KC_8);
  EXPECT_EQ(serverReceive<TSPackets::Disconnect>().reason, "disconnect ferrowick");
  acceptConnection();
  playLogIn();
  ASSERT_NE(m_page->world(), nullptr);
  // The new world starts empty even though the old server had loaded this same column.
  EXPECT_FALSE(m_page->world()->model().isLoaded(chunk));
  EXPECT_EQ(m_page->entities()->size(), 0u);
  // The old chunk's object and the old mob's mesh went with their owners.
  EXPECT_EQ(root->numChildren(), emptyScene);
  // Loading the same column again shows that the new world accepts it and that nothing left from
  // the old one blocks it.
  serverSend(prechunk(chunk.x, chunk.z, true));
  pumpUntil([&] { return m_page->world()->model().isLoaded(chunk); });
}

// The information panel (F3) tells whether the player stands: on the floor,
// and not once the server has put them high above it.
TEST_F(PageTest, InformationPanelTellsWhetherThePlayerStands) {
  connectAndLogIn();
  serverSend(prechunk(0, 0, true));
  serverSend(floorColumn(ChunkPosition(0, 0, 0)));
  // sync makes sure the floor has been handled before the player is placed on it.
  sync();
  pressKey(OIS::KC_F3);
  // A placed body stands still for a tick: the fall that the floor stops
  // starts on the next.
  const auto panelAfterTicks = [&](int ticks) {
    for (int tick = 0; tick < ticks; ++tick) {
      m_page->tick();
      m_page->frame(1);
    }
    return m_page->hudState().shown().info;
  };
  const auto says = [](const Lines& panel, const std::string& line) {
    return std::find(panel.begin(), panel.end(), line) != panel.end();
  };
  // The floor's top is at y 5, so feet at y 5 stand on it.
  correct(8.5, 5, 8.5);
  const Lines standing = panelAfterTicks(3);
  EXPECT_TRUE(says(standing, "On the ground")) << testing::PrintToString(standing);
  EXPECT_FALSE(says(standing, "In the air"));
  EXPECT_TRUE(says(standing, "Position 8.50 / 5.00 / 8.50")) << "on the floor's top";
  // At y 40 nothing is below within reach, so each of the next three ticks must report falling.
  correct(8.5, 40, 8.5);
  for (int tick = 0; tick < 3; ++tick) {
    const Lines falling = panelAfterTicks(1);
    EXPECT_TRUE(says(falling, "In the air")) << testing::PrintToString(falling);
    EXPECT_FALSE(says(falling, "On the ground"));
  }
}

TEST_F(PageTest, ReturnKeyPutsTheEyeAboveTheLastPosition) {
  connectAndLogIn();
  serverSend(spawnPoint(3, 80, 4));
  // The spawn point's y 80 becomes a position one block higher, 81, and the eye then sits 1.62
  // above that, at 82.62.
  pumpUntil([&] { return m_page->positionPacket().y == 81; });
  pressKey(OIS::KC_1);
  const Ogre::Vector3 eye = m_page->shell().cameraNode()->getPosition();
  EXPECT_FLOAT_EQ(eye.y, 82.62f);
  EXPECT_FLOAT_EQ(eye.x, 3.0f);
}

// The chunk packets reach the world: loads and unloads, blocks and edits.
// What they do there is tested without a window (tests/world).
TEST_F(PageTest, ChunkPacketsReachTheWorld) {
  connectAndLogIn();
  // Chunk (-2, 0, 3) spans x -32 to -17 and z 48 to 63, which is where every block checked below
  // lies.
  const ChunkPosition chunk(-2, 0, 3), gone(5, 0, 5);
  serverSend(prechunk(chunk.x, chunk.z, true));
  serverSend(prechunk(gone.x, gone.z, true));
  serverSend(floorColumn(chunk));
  TSPackets::BlockChange change;
  change.x = -30;
  change.y = 4;
  change.z = 50;
  change.blockType = 0;
  serverSend(change);
  // One record of a MultiBlockChange: x 3, z 4 and y 5 packed into a short,
  // then its type and its metadata.
  const std::string changes = {char(TSPackets::MultiBlockChange::Id), -1, -1, -1, -2, 0, 0, 0, 3,
                               0, 1, 0x34, 0x05, 7, 0};
  serverSendBytes(changes);
  serverSend(prechunk(gone.x, gone.z, false));
  // One sync covers every earlier packet, because the page handles packets in the order they
  // arrive.
  sync();

  WorldModel& world = m_page->world()->model();
  EXPECT_TRUE(world.isLoaded(chunk));
  EXPECT_FALSE(world.isLoaded(gone));
  const auto typeAt = [&](int x, int y, int z) {
    std::lock_guard<std::mutex> lock(world.volumeMutex());
    return world.volume().getVoxelAt(x, y, z).m_type;
  };
  // This is an untouched floor block: y 4 is below 5.
  EXPECT_EQ(typeAt(-32, 4, 48), 1);
  // The BlockChange turned this floor block into air.
  EXPECT_EQ(typeAt(-30, 4, 50), 0);
  // The record's offsets 3 and 4 from the chunk's corner give -32 + 3 = -29 and 48 + 4 = 52.
  EXPECT_EQ(typeAt(-29, 5, 52), 7);
  // The column is drawn once its mesh is done.
  pumpUntil([&] {
    m_page->world()->update();
    return m_page->world()->view().chunkObject(chunk) != nullptr;
  });
  EXPECT_TRUE(m_capture->err().empty());
}

TEST_F(PageTest, EntitiesFollowSpawnMoveAndDestroy) {
  connectAndLogIn();
  TSPackets::MobSpawn creeper;
  creeper.entityId = 1;
  creeper.mobType = 50;
  creeper.x = 320;
  creeper.y = 2048;
  creeper.z = -64;
  creeper.metadata = {0x7F};
  serverSend(creeper);
  TSPackets::MobSpawn stranger = creeper;
  stranger.entityId = 2;
  stranger.mobType = 90;
  // The stranger copies the creeper's spawn position, x 320, so its moves are counted from there.
  serverSend(stranger);
  TSPackets::EntityRelativeMove step;
  step.entityId = 2;
  step.dx = -3;
  serverSend(step);
  TSPackets::EntityVelocity drift;
  drift.entityId = 2;
  drift.velocityX = 1000;
  serverSend(drift);
  // Packets for ids that are not tracked are dropped without a word.
  TSPackets::EntityTeleport lost;
  lost.entityId = 77;
  serverSend(lost);
  TSPackets::DestroyEntity gone;
  gone.entityId = 78;
  serverSend(gone);
  TSPackets::DestroyEntity destroy;
  destroy.entityId = 1;
  serverSend(destroy);
  TSPackets::EntityLook late;
  late.entityId = 1;
  serverSend(late);
  TSPackets::NamedEntitySpawn alice;
  alice.entityId = 3;
  alice.name = "Alice";
  alice.x = 32;
  alice.currentItem = 277;
  serverSend(alice);
  alice.x = 64;
  serverSend(alice);
  TSPackets::TimeUpdate last;
  last.time = 777;
  serverSend(last);
  // The TimeUpdate is sent last, so once its time shows, every entity packet before it has been
  // handled.
  pumpUntil([&] { return m_page->serverTime() == 777; });

  EntityModel& entities = *m_page->entities();
  // Only entities 2 and 3 remain. Entity 1 was destroyed, and the second spawn of id 3 replaced
  // the first instead of adding an entity.
  EXPECT_EQ(entities.size(), 2u);
  EXPECT_FALSE(entities.contains(1));
  auto& unknown = dynamic_cast<Entities::Mob&>(entities.get(2));
  EXPECT_EQ(unknown.m_mobType, 90);
  // 320 plus the relative move of -3 gives 317; the velocity is applied only by the update below.
  EXPECT_EQ(unknown.m_position.x, 317);
  auto& named = dynamic_cast<Entities::Named&>(entities.get(3));
  EXPECT_EQ(named.m_position.x, 64);
  EXPECT_EQ(named.m_equipmentItems[0], 277);
  entities.update();
  // A velocity of 1000 moves the entity by one position unit per update: 317 becomes 318.
  EXPECT_EQ(unknown.m_position.x, 318);
  const Ogre::SceneNode* node = entityNode(2);
  ASSERT_NE(node, nullptr);
  // The node is placed in blocks, each a 32nd of a position unit: 318 / 32 on x, 2048 / 32 = 64 on
  // y and -64 / 32 = -2 on z.
  EXPECT_EQ(node->getPosition(), Ogre::Vector3(318 / 32.0f, 64, -2));
  // The test expects a node scaled to 0.01 for mob type 90.
  EXPECT_EQ(node->getScale(), Ogre::Vector3(0.01f, 0.01f, 0.01f));
  EXPECT_TRUE(m_capture->err().empty());
}

// The edge of the 32-bit positions lies within the world's horizontal
// bounds (a 32nd of a block each); moves beyond it wrap.
TEST_F(PageTest, MovesAtTheEdgeOfTheRangeWrap) {
  connectAndLogIn();
  TSPackets::MobSpawn mob;
  mob.entityId = 9;
  mob.mobType = 50;
  mob.metadata = {0x7F};
  serverSend(mob);
  TSPackets::EntityTeleport far;
  far.entityId = 9;
  far.x = std::numeric_limits<int>::max();
  far.y = 2048;
  far.z = std::numeric_limits<int>::min();
  serverSend(far);
  TSPackets::EntityLookAndMove step;
  step.entityId = 9;
  step.dx = 1;
  step.dy = -1;
  step.dz = -1;
  step.yaw = 64;
  serverSend(step);
  // The wait checks the yaw because the look and move packet is the last one sent, and its yaw of
  // 64 shows that it has been handled.
  pumpUntil([&] {
    EntityModel& entities = *m_page->entities();
    return entities.contains(9) && entities.get(9).m_yaw == 64;
  });
  const Entities::Movable& entity = m_page->entities()->get(9);
  // INT_MAX + 1 wraps to INT_MIN on x, INT_MIN - 1 wraps to INT_MAX on z, and y simply goes from
  // 2048 to 2047.
  EXPECT_EQ(entity.m_position.x, std::numeric_limits<int>::min());
  EXPECT_EQ(entity.m_position.y, 2047);
  EXPECT_EQ(entity.m_position.z, std::numeric_limits<int>::max());
}

} // namespace
