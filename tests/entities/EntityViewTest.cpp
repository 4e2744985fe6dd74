// The entities' view in a window: the nodes it makes from the model, where
// and how turned each frame draws them, and the nodes it takes away.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>

#include "TestShell.h"
#include "entities/EntityModel.h"
#include "entities/EntityView.h"
#include "entities/Item.h"
#include "entities/Mob.h"
#include "entities/Named.h"

namespace {

class EntityViewTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    std::filesystem::current_path(TS_RUN_DIR);
    s_shell = new TestShell();
  }
  static void TearDownTestSuite() { delete s_shell; }

  void SetUp() override {
    m_emptyScene = root().numChildren();
    m_view = std::make_unique<EntityView>(*s_shell, m_model);
  }

  static Ogre::SceneNode& root() { return *s_shell->sceneManager()->getRootSceneNode(); }

  // Spawns as the spawn packets do: placed at once.
  template <class Kind, class... Arguments>
  Kind& spawn(int id, Vox::Vector3DInt32 at, signed char yaw, Arguments... arguments) {
    auto entity = std::make_unique<Kind>(arguments...);
    Kind& spawned = *entity;
    m_model.spawn(id, std::move(entity));
    spawned.jumpTo(at, yaw, 0);
    return spawned;
  }

  // The node of entity id as a frame `progress` of the way to the next tick
  // draws it.
  Ogre::SceneNode& drawn(int id, float progress = 1) {
    m_view->draw(progress);
    Ogre::SceneNode* node = m_view->node(id);
    EXPECT_NE(node, nullptr) << "entity " << id;
    return *node;
  }

  static std::string meshOf(Ogre::SceneNode& node) {
    return static_cast<const Ogre::Entity*>(node.getAttachedObject(0))->getMesh()->getName();
  }

  // Where the protocol's yaw, in degrees, faces: 0 is +z, 90 is -x.
  static Ogre::Vector3 facing(float yawDegrees) {
    const float radians = yawDegrees * Ogre::Math::PI / 180;
    return Ogre::Vector3(-std::sin(radians), 0, std::cos(radians));
  }

  static TestShell* s_shell;
  EntityModel m_model;
  std::unique_ptr<EntityView> m_view;
  std::size_t m_emptyScene = 0;
};

TestShell* EntityViewTest::s_shell = nullptr;

// A node stands at the position over 32 (an item's half a small block
// higher, to rest on it), at the uniform scale, turned to the yaw; the
// pitch tilts no node.
TEST_F(EntityViewTest, NodesStandAtTheirPlaceTurnedToTheirYaw) {
  const struct {
    signed char yaw;
    Ogre::Vector3 facing;
  } turns[] = {{0, Ogre::Vector3::UNIT_Z},
               {64, Ogre::Vector3::NEGATIVE_UNIT_X},
               {-128, Ogre::Vector3::NEGATIVE_UNIT_Z},
               {-64, Ogre::Vector3::UNIT_X},
               {32, Ogre::Vector3(-1, 0, 1).normalisedCopy()}};
  int id = 0;
  for (const auto& turn : turns) {
    ++id;
    spawn<Entities::Named>(id, {32, 64, -16}, turn.yaw, "Alice").m_pitch = -32;
    m_model.update();
    const Ogre::SceneNode& node = drawn(id);
    EXPECT_EQ(node.getPosition(), Ogre::Vector3(1.0f, 2.0f, -0.5f));
    EXPECT_TRUE((node.getOrientation() * Ogre::Vector3::UNIT_Z).positionEquals(turn.facing, 1e-5f))
        << "yaw " << int(turn.yaw);
    EXPECT_EQ(node.getScale(), Ogre::Vector3(0.01f, 0.01f, 0.01f));
  }
  spawn<Entities::Item>(10, {32, 64, -16}, 0, 4, 1, 0);
  EXPECT_TRUE(drawn(10).getPosition().positionEquals(
      Ogre::Vector3(1.0f, 2.0f + Entities::Item::Lift, -0.5f), 1e-6f));
}

// A skeleton walking a block a tick is drawn between its ticks at 60
// frames a second: a third of a block further every frame, where it used to
// stand still for three frames and then jump a block.
TEST_F(EntityViewTest, AnEntityMovingABlockATickIsDrawnBetweenItsTicks) {
  Entities::Mob& skeleton = spawn<Entities::Mob>(7, {0, 64 * 32, 0}, 0, 51);
  EXPECT_EQ(drawn(7, 0.5f).getPosition(), Ogre::Vector3(0, 64, 0)) << "at its spawn";
  skeleton.m_velocity = {32000, 0, 0};
  for (int tick = 1; tick <= 3; ++tick) {
    m_model.update();
    for (const float progress : {0.0f, 1.0f / 3, 2.0f / 3}) {
      const Ogre::Vector3 at = drawn(7, progress).getPosition();
      EXPECT_NEAR(at.x, tick - 1 + progress, 1e-4f) << "tick " << tick << " progress " << progress;
      EXPECT_EQ(at.y, 64);
    }
  }
}

// A turn from 359 to 1 degree goes through 0 frame by frame, not round the
// back; the head tilts by the frame too.
TEST_F(EntityViewTest, BodiesAndHeadsTurnSmoothlyAcross360Degrees) {
  Entities::Mob& creeper = spawn<Entities::Mob>(3, {0, 2048, 0}, -1, 50);
  creeper.m_pitch = -32;
  m_model.update();
  creeper.m_yaw = 1;
  creeper.m_pitch = 32;
  m_model.update();
  const float step = 360.0f / 256;
  for (const float progress : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    SCOPED_TRACE(testing::Message() << "progress " << progress);
    Ogre::SceneNode& node = drawn(3, progress);
    const Ogre::Vector3 face = node.getOrientation() * Ogre::Vector3::UNIT_Z;
    EXPECT_TRUE(face.positionEquals(facing(-step + 2 * step * progress), 1e-5f)) << face;
    auto* mesh = static_cast<Ogre::Entity*>(node.getAttachedObject(0));
    const Ogre::Bone* head = mesh->getSkeleton()->getBone("head");
    const Ogre::Quaternion tilt = head->getInitialOrientation().Inverse() * head->getOrientation();
    const Ogre::Quaternion expected(Ogre::Degree((-32 + 64 * progress) * step),
                                    Ogre::Vector3::UNIT_X);
    EXPECT_TRUE(tilt.equals(expected, Ogre::Degree(0.01f)));
  }
}

// The view makes a node for every entity the model shows and takes away
// those the model no longer has: an id spawned again after its destroy
// gets the new entity's mesh, an item in flight keeps its node until it
// arrives, and the view leaves nothing of them in the scene.
TEST_F(EntityViewTest, NodesComeAndGoWithTheModelsEntities) {
  spawn<Entities::Mob>(5, {0, 2048, 0}, 0, 50);
  spawn<Entities::Item>(40, {0, 2048, 0}, 0, 4, 1, 0);
  spawn<Entities::Item>(41, {0, 2048, 0}, 0, 276, 1, 0);
  Ogre::SceneNode* item = &drawn(40);
  EXPECT_EQ(meshOf(drawn(5)), "robot.mesh");
  EXPECT_EQ(m_view->shown(), 3u);
  EXPECT_EQ(root().numChildren(), m_emptyScene + 3);

  m_model.destroy(5);
  m_model.spawn(5, std::make_unique<Entities::Named>("Alice"));
  m_model.collect(40, Vox::Vector3DInt32(96, 2048, 0));
  m_model.collect(41, std::nullopt);
  EXPECT_EQ(meshOf(drawn(5)), "player.mesh");
  EXPECT_EQ(m_view->node(40), nullptr) << "no longer tracked";
  EXPECT_EQ(m_view->shown(), 2u) << "the new player and the flying item";
  EXPECT_EQ(root().numChildren(), m_emptyScene + 2);
  for (int tick = 0; tick < Entities::Item::FlightUpdates; ++tick)
    m_model.update();
  m_view->draw(1);
  EXPECT_TRUE(item->getPosition().positionEquals(
      Ogre::Vector3(3, 64 + Entities::Item::Lift, 0), 1e-4f))
      << "the same node, at the collector";
  m_model.update();
  m_view->draw(1);
  EXPECT_EQ(m_view->shown(), 1u);

  m_view.reset();
  EXPECT_EQ(root().numChildren(), m_emptyScene);
}

} // namespace
