// Items on the ground in the page's window: shown where the server puts
// them, and gone from the entities and the picture once picked up, after a
// short flight to whoever took them.

#include <cstddef>
#include <string>

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include "PageFixture.h"
#include "Picture.h"
#include "entities/Item.h"

namespace {

// The player's entity, as the scripted server's Login names it.
const int PlayerId = 4711;

// The player stands eight blocks behind the camera, which looks along -z at
// nothing but the sky.
class Pickups : public PageTest {
protected:
  void SetUp() override {
    PageTest::SetUp();
    connectAndLogIn();
    correct(0.5, 64, 12);
    m_page->shell().cameraNode()->setPosition(0.5f, 65, 4);
    m_page->shell().setCameraDirection(Ogre::Vector3(0, 0, -1));
    m_root = m_page->shell().cameraNode()->getParentSceneNode();
  }

  EntityModel& entities() { return *m_page->entities(); }
  // A tick of the entities and the frame after it.
  void tick() {
    entities().update();
    drawEntities();
  }

  Picture show() {
    drawEntities();
    m_page->shell().update(true);
    return Picture(*m_page->shell().window());
  }

  // Spawns an item at the block position and waits until it is tracked.
  void spawnItem(int id, short itemId, const Ogre::Vector3& at) {
    TSPackets::PickupSpawn pickup;
    pickup.entityId = id;
    pickup.itemId = itemId;
    pickup.count = 1;
    pickup.x = static_cast<std::int32_t>(at.x * 32);
    pickup.y = static_cast<std::int32_t>(at.y * 32);
    pickup.z = static_cast<std::int32_t>(at.z * 32);
    serverSend(pickup);
    ASSERT_TRUE(pumpUntil([&] { return entities().contains(id); }));
    tick();
  }

  void collect(int item, int collector) {
    TSPackets::CollectItem packet;
    packet.collectedEntityId = item;
    packet.collectorEntityId = collector;
    serverSend(packet);
    sync();
  }

  // The part of the window around where a point of the world shows.
  Area around(const Ogre::Vector3& point) {
    const Ogre::Camera* camera = m_page->shell().camera();
    const Ogre::Vector3 clip = camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
    const Ogre::RenderWindow& window = *m_page->shell().window();
    const int x = int((clip.x + 1) / 2 * window.getWidth());
    const int y = int((1 - clip.y) / 2 * window.getHeight());
    return Area{x - 30, y - 30, 60, 60};
  }

  Ogre::SceneNode* m_root = nullptr;
};

// The item shows until it is picked up; then it is no longer tracked, flies
// towards the player for a few updates and leaves the scene.
TEST_F(Pickups, PickedUpItemsFlyToThePlayerAndLeaveThePicture) {
  const Ogre::Vector3 place(-0.5f, 64.5f, 1);
  const Picture empty = show();
  const std::size_t emptyScene = m_root->numChildren();
  spawnItem(40, 4, place);
  EXPECT_GT(show().differing(empty, around(place)), 100) << "the item is drawn";
  EXPECT_EQ(m_root->numChildren(), emptyScene + 1);
  const Ogre::SceneNode* node = entityNode(40);
  const Ogre::Vector3 lying = node->getPosition();

  collect(40, PlayerId);
  EXPECT_FALSE(entities().contains(40));
  EXPECT_EQ(entities().flying(), 1u);
  EXPECT_TRUE(m_capture->mentions("The item may now start flying towards you: 40"));
  for (int update = 0; update < Entities::Item::FlightUpdates; ++update) {
    const float before = node->getPosition().z;
    tick();
    EXPECT_GT(node->getPosition().z, before) << "towards the player, update " << update;
  }
  EXPECT_NEAR(node->getPosition().z, 12, 0.05f) << "at the player";
  EXPECT_GT(node->getPosition().y, lying.y) << "at the middle of the body";
  tick();
  EXPECT_EQ(entities().flying(), 0u);
  EXPECT_EQ(m_root->numChildren(), emptyScene);
  EXPECT_EQ(show().differing(empty, around(place)), 0) << "the item is no longer drawn";
  EXPECT_TRUE(m_capture->err().empty()) << testing::PrintToString(m_capture->err());
}

// Collects that name an item not tracked, or a collector neither the player
// nor tracked, or an entity that is no item, break nothing; an item picked
// up by a tracked entity flies to it. DestroyEntity still takes items away.
TEST_F(Pickups, CollectsOfUntrackedEntitiesAreHarmless) {
  const std::size_t emptyScene = m_root->numChildren();
  collect(77, PlayerId);
  EXPECT_EQ(entities().flying(), 0u);

  spawnItem(41, 276, Ogre::Vector3(2, 64, 0));
  collect(41, 999);
  EXPECT_FALSE(entities().contains(41));
  EXPECT_EQ(entities().flying(), 0u) << "gone at once, with nowhere to fly to";
  drawEntities();
  EXPECT_EQ(m_root->numChildren(), emptyScene);

  TSPackets::MobSpawn mob;
  mob.entityId = 5;
  mob.mobType = 50;
  mob.x = 3 * 32;
  mob.y = 64 * 32;
  mob.z = -2 * 32;
  mob.metadata = {0x7F};
  serverSend(mob);
  collect(5, PlayerId);
  EXPECT_TRUE(entities().contains(5)) << "a mob is no item";

  spawnItem(42, 8, Ogre::Vector3(0, 64, 0));
  const Ogre::SceneNode* node = entityNode(42);
  collect(42, 5);
  TSPackets::DestroyEntity destroy;
  destroy.entityId = 42;
  serverSend(destroy);
  sync();
  EXPECT_EQ(entities().flying(), 1u) << "the destroy after the collect leaves the flight";
  for (int update = 0; update < Entities::Item::FlightUpdates; ++update)
    tick();
  EXPECT_TRUE(node->getPosition().positionEquals(
      Ogre::Vector3(3, 64.75f + Entities::Item::Lift, -2), 1e-4f))
      << node->getPosition();
  tick();
  EXPECT_EQ(m_root->numChildren(), emptyScene + 1) << "the mob's node alone";

  spawnItem(43, 1, Ogre::Vector3(0, 64, 0));
  destroy.entityId = 43;
  serverSend(destroy);
  sync();
  EXPECT_FALSE(entities().contains(43));
  drawEntities();
  EXPECT_EQ(m_root->numChildren(), emptyScene + 1);
  EXPECT_TRUE(m_page->connected());
  EXPECT_TRUE(m_capture->err().empty()) << testing::PrintToString(m_capture->err());
}

} // namespace
