/*
 * Draws into the test shell's window and reads the frame back to check terrain texture layers and
 * entity meshes by colour. Each test starts in the client run directory, so resources resolve by
 * file name, with the camera at (6, 0, 16) looking down negative Z. project turns a world point
 * into a window pixel and colourAround averages a square there. The tests then judge the averages
 * with isBackground and difference.
 */
#include <array>
#include <map>

#include <gtest/gtest.h>

#include "ScratchRunDirectory.h"
#include "TestShell.h"
#include "world/TerrainMaterial.h"

namespace {
using Pixel = TestShell::Pixel;

class FrameReadback : public testing::Test {
protected:
  void SetUp() override {
    // Changes the process's working directory before the shell is built, because the shell and the
    // resource loads below look files up relative to it.
    std::filesystem::current_path(ScratchRunDirectory::clientRunDirectory());
    shell = std::make_unique<TestShell>();
    shell->cameraNode()->setPosition(6, 0, 16);
    shell->setCameraDirection(Ogre::Vector3(0, 0, -1));
  }

  // Where a world point lands in the window.
  std::pair<int, int> project(const Ogre::Vector3& world) const {
    const Ogre::Camera* camera = shell->camera();
    // Ogre's Matrix4 times Vector3 divides by w, so clip holds normalised coordinates from -1 to
    // 1. x = 0 maps to half the width. y is flipped because window rows count downwards: y = 1
    // lands on row 0.
    const Ogre::Vector3 clip = camera->getProjectionMatrix() * (camera->getViewMatrix() * world);
    return {static_cast<int>((clip.x + 1) / 2 * shell->m_window->getWidth()),
            static_cast<int>((1 - clip.y) / 2 * shell->m_window->getHeight())};
  }

  // Averages a square of side 2 * half centred on the point's pixel. For example, half = 15
  // averages 30 x 30 pixels whose top-left corner is 15 pixels up and left of the projection.
  Pixel colourAround(const Ogre::Vector3& world, int half) {
    const auto [x, y] = project(world);
    return shell->meanColour(x - half, y - half, 2 * half, 2 * half);
  }

  std::unique_ptr<TestShell> shell;
};

// A near-black pixel, summing under 30 over its channels, counts as background.
bool isBackground(const Pixel& p) { return p.r + p.g + p.b < 30; }

// The largest per-channel gap. For example, (100, 120, 90) against (100, 100, 100) gives 20.
int difference(const Pixel& a, const Pixel& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
}  // namespace

// Each picture fills a whole layer of the terrain texture.
TEST_F(FrameReadback, TerrainPicturesAreFullLayers) {
  // Each name is loaded from the default resource group, so the file must be found through the run
  // directory's resource locations.
  for (const char* name : {"Abstract_15.jpg", "tm006_COLOR.jpg", "Snow_01_UV_H_CM_1.jpg", "Rock_02_UV_H_CM_1.jpg",
                           "Blue_18.jpg", "tm003_COLOR.jpg", "tm007_COLOR.jpg"}) {
    Ogre::Image picture;
    picture.load(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    EXPECT_EQ(picture.getWidth(), TerrainTextureSize) << name;
    EXPECT_EQ(picture.getHeight(), TerrainTextureSize) << name;
  }
}

// One square per layer of the terrain texture, drawn the way chunk meshes
// are: world position and layer in texture coordinate set 0, face normal.
TEST_F(FrameReadback, TerrainLayersShowTheirOwnMaterials) {
  createTerrainMaterial();
  Ogre::ManualObject* squares = shell->createManualObject();
  squares->begin("TextureArray", Ogre::RenderOperation::OT_TRIANGLE_LIST);
  // Squares are 1.6 wide and start every 2 units along x, leaving 0.4 of background between
  // neighbours, so a sample at a square's centre never mixes layers.
  for (int layer = 0; layer < 7; ++layer) {
    const float left = 2.0f * layer;
    const std::array<Ogre::Vector3, 6> corners = {
        Ogre::Vector3(left, -0.8f, 0), Ogre::Vector3(left + 1.6f, -0.8f, 0), Ogre::Vector3(left + 1.6f, 0.8f, 0),
        Ogre::Vector3(left, -0.8f, 0), Ogre::Vector3(left + 1.6f, 0.8f, 0),  Ogre::Vector3(left, 0.8f, 0)};
    for (const Ogre::Vector3& corner : corners) {
      squares->position(corner);
      // Chunk faces point into the ground; the shading must not care.
      squares->normal(0, 0, layer % 2 ? 1.0f : -1.0f);
      // The fourth coordinate carries the layer index. The first three repeat the world position,
      // as the comment above the test describes.
      squares->textureCoord(corner.x, corner.y, corner.z, static_cast<float>(layer));
    }
  }
  squares->end();
  ASSERT_TRUE(shell->update(true));

  std::array<Pixel, 7> colours;
  for (int layer = 0; layer < 7; ++layer) {
    // Square centres are at x = 2 * layer + 0.8 and y = 0. For example, layer 3 is sampled around
    // x = 6.8.
    colours[layer] = colourAround(Ogre::Vector3(2.0f * layer + 0.8f, 0, 0), 15);
    SCOPED_TRACE(testing::Message() << "layer " << layer << " " << colours[layer]);
    EXPECT_FALSE(isBackground(colours[layer]));
  }
  const Pixel neutral = colours[0], grass = colours[1], snow = colours[2], stone = colours[3],
              water = colours[4], dirt = colours[5], gravel = colours[6];
  // Comparing with the grey made from its own green channel measures how far a colour is from
  // grey. Within 8 counts as neutral.
  EXPECT_LT(difference(neutral, Pixel{neutral.g, neutral.g, neutral.g}), 8) << neutral;
  EXPECT_GT(grass.g, grass.r + 20) << grass;
  EXPECT_GT(grass.g, grass.b + 20) << grass;
  EXPECT_GT(std::min({snow.r, snow.g, snow.b}), 140) << snow;
  EXPECT_GE(snow.b, snow.r) << snow;
  EXPECT_LT(difference(stone, Pixel{stone.g, stone.g, stone.g}), 10) << stone;
  EXPECT_GT(water.b, water.r + 40) << water;
  EXPECT_GT(dirt.r, dirt.g) << dirt;
  EXPECT_GT(dirt.g, dirt.b) << dirt;
  EXPECT_GE(gravel.r, gravel.b) << gravel;
  // Each pair of the seven layers must differ by more than 10 in some channel, so no two layers
  // show the same picture.
  for (int a = 0; a < 7; ++a) {
    for (int b = a + 1; b < 7; ++b) {
      EXPECT_GT(difference(colours[a], colours[b]), 10) << "layers " << a << " and " << b;
    }
  }
  // The window's corner lies outside every square and must stay background.
  EXPECT_TRUE(isBackground(shell->pixelAt(2, 2)));
}

// The entity meshes stand on their origin and are one to two blocks tall at
// the scale the client shows them at.
TEST_F(FrameReadback, EntityMeshesStandOnTheGroundAndKeepTheirColours) {
  Ogre::SceneNode* root = shell->m_sceneManager->getRootSceneNode();
  // The child count is kept so the test can check that erasing the meshes leaves the root as it
  // was.
  const unsigned short nodesBefore = root->numChildren();
  const std::map<std::string, Ogre::Vector3> places = {
      {"robot.mesh", {2, -1, 0}}, {"ninja.mesh", {6, -1, 0}}, {"sphere.mesh", {10, -1, 0}}};
  std::map<std::string, Ogre::SceneNode*> nodes;
  for (const auto& [mesh, place] : places) {
    Ogre::SceneNode* node = shell->createMesh(mesh);
    EXPECT_EQ(node->getParentSceneNode(), root);
    EXPECT_EQ(node->getPosition(), Ogre::Vector3::ZERO);
    node->setPosition(place);
    node->setScale(Ogre::Vector3(0.01f));
    // This is the entity's local box, unaffected by the node's scale. Its height is therefore
    // multiplied by the 0.01 scale to get blocks.
    const Ogre::AxisAlignedBox box = node->getAttachedObject(0)->getBoundingBox();
    // The engine pads mesh bounds by a hundredth of their size.
    EXPECT_NEAR(box.getMinimum().y, 0.0f, 0.011f * box.getSize().y) << mesh << " " << box;
    EXPECT_GE(box.getSize().y * 0.01f, 1.0f) << mesh;
    EXPECT_LE(box.getSize().y * 0.01f, 2.0f) << mesh;
    nodes[mesh] = node;
  }
  ASSERT_TRUE(shell->update(true));

  // The sample points are on the front of each mesh at its scaled position. A 6 x 6 square keeps
  // each sample within one part of the model.
  const Pixel robot = colourAround(Ogre::Vector3(2, 0.05f, 0.2f), 3);
  const Pixel ninja = colourAround(Ogre::Vector3(6, 0.05f, 0.13f), 3);
  const Pixel sphere = colourAround(Ogre::Vector3(10, -0.2f, 0.8f), 3);
  EXPECT_GT(robot.b, robot.r + 15) << robot;    // steel blue torso
  EXPECT_FALSE(isBackground(ninja)) << ninja;   // dark cloth, not black
  EXPECT_LT(ninja.r + ninja.g + ninja.b, 200) << ninja;
  EXPECT_GT(sphere.r, sphere.b + 40) << sphere;  // golden ball

  for (const auto& [mesh, node] : nodes) shell->eraseMesh(node);
  EXPECT_EQ(root->numChildren(), nodesBefore);
  // No Entity may remain in the scene manager once every mesh is erased.
  EXPECT_TRUE(shell->m_sceneManager->getMovableObjects("Entity").empty());
  ASSERT_TRUE(shell->update(true));
  EXPECT_TRUE(isBackground(colourAround(Ogre::Vector3(2, 0.05f, 0.2f), 3)));

  Ogre::ManualObject* object = shell->createManualObject();
  EXPECT_EQ(root->numChildren(), nodesBefore + 1);
  // A manual object gets its own scene node under the root, which accounts for the single extra
  // child.
  EXPECT_EQ(object->getParentSceneNode()->getParent(), root);
  shell->eraseManualObject(object);
  EXPECT_EQ(root->numChildren(), nodesBefore);
}
