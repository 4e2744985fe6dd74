/*
 * Tests that drawTerrainSections fills one section per column slot of a manual object with the
 * mesh's vertex and index data byte for byte, empties the slots it gets no mesh for, and returns
 * per-section bounds, and that showTerrainSections hides sections by zeroing their index counts.
 * One headless scene and both terrain materials are made once for the suite. Each test gets a
 * fresh manual object on its own child node, and TearDown destroys both. The helpers build a
 * one-square mesh and a SectionMeshes with a single filled slot.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreSceneNode.h>

#include "HeadlessScene.h"
#include "world/ChunkRenderer.h"
#include "world/TerrainMaterial.h"

namespace {

// A chunk object as the world's view makes it before its first mesh: a new
// manual object without sections, in a scene without a window, whose
// system-memory buffers can be read back.
class ChunkRendering : public testing::Test {
protected:
  // The terrain materials by name only: nothing is rendered here.
  static void SetUpTestSuite() {
    // Shared by every test in the suite, so only per-test objects are made and destroyed in SetUp
    // and TearDown.
    s_scene = new HeadlessScene("chunk_render_test.log");
    for (const char* name : {TerrainMaterialName, SeeThroughMaterialName})
      Ogre::MaterialManager::getSingleton().create(
          name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
  }
  static void TearDownTestSuite() { delete s_scene; }

  void SetUp() override {
    m_object = s_scene->scene().createManualObject();
    s_scene->scene().getRootSceneNode()->createChildSceneNode()->attachObject(m_object);
  }
  void TearDown() override {
    // The node is fetched first because the object pointer is gone once the object is destroyed.
    Ogre::SceneNode* node = m_object->getParentSceneNode();
    s_scene->scene().destroyManualObject(m_object);
    s_scene->scene().destroySceneNode(node);
  }

  Ogre::RenderOperation& operation(std::size_t section) {
    // at() throws if the index is past the sections made, so asking for a section that was never
    // created fails the test instead of reading out of range.
    return *m_object->getSections().at(section)->getRenderOperation();
  }

  template <typename T> std::vector<T> readBack(Ogre::HardwareBuffer& buffer, std::size_t count) {
    std::vector<T> values(count);
    // Checking the size first makes the comparison cover the whole buffer: six 16-bit indices must
    // fill exactly 12 bytes, with no spare room.
    EXPECT_EQ(buffer.getSizeInBytes(), count * sizeof(T));
    buffer.readData(0, count * sizeof(T), values.data());
    return values;
  }

  static HeadlessScene* s_scene;
  Ogre::ManualObject* m_object = nullptr;
};

HeadlessScene* ChunkRendering::s_scene = nullptr;

// One quad of two triangles at height 64 with one corner raised to 64.5, so its bounds have
// height. For x = -200, z = 300 they run from (-200, 64, 300) to (-199, 64.5, 301).
TerrainMesh squareMesh(float x, float z) {
  TerrainMesh mesh;
  mesh.vertices = {{x, 64, z, {0, 0, 0}, 3},
                   {x, 64.5f, z + 1, {0, 0, 0}, 3},
                   {x + 1, 64, z + 1, {0, 0, 0}, 3},
                   {x + 1, 64, z, {0, 0, 0}, 3}};
  mesh.shortIndices = {0, 1, 2, 0, 2, 3};
  mesh.lower = {x, 64, z};
  mesh.upper = {x + 1, 64.5f, z + 1};
  return mesh;
}

SectionMeshes sectionsWith(std::size_t section, const TerrainMesh& mesh) {
  SectionMeshes meshes;
  meshes[section] = mesh;
  return meshes;
}

TEST_F(ChunkRendering, BuffersHoldTheMeshAsItIsAndTheBoundsAreItsOwn) {
  const TerrainMesh mesh = squareMesh(-200, 300);
  const SectionBounds bounds = drawTerrainSections(m_object, sectionsWith(4, mesh));

  // Every slot exists even though only slot 4 was given a mesh.
  ASSERT_EQ(m_object->getSections().size(), std::size_t(SectionsPerColumn));
  Ogre::RenderOperation& op = operation(4);
  ASSERT_TRUE(op.useIndexes);
  EXPECT_EQ(op.indexData->indexBuffer->getType(), Ogre::HardwareIndexBuffer::IT_16BIT);
  EXPECT_EQ(readBack<std::uint16_t>(*op.indexData->indexBuffer, 6), mesh.shortIndices);
  EXPECT_EQ(op.vertexData->vertexCount, 4u);
  const std::vector<TerrainVertex> vertices =
      readBack<TerrainVertex>(*op.vertexData->vertexBufferBinding->getBuffer(0), 4);
  // A byte compare shows the vertices are uploaded in their own layout, unconverted.
  EXPECT_EQ(std::memcmp(vertices.data(), mesh.vertices.data(), 4 * sizeof(TerrainVertex)), 0);
  const Ogre::VertexDeclaration* declaration = op.vertexData->vertexDeclaration;
  EXPECT_EQ(declaration->getVertexSize(0), sizeof(TerrainVertex));
  // The declaration has no normal or colour element, so only what TerrainVertex holds is
  // described.
  EXPECT_EQ(declaration->findElementBySemantic(Ogre::VES_NORMAL), nullptr);
  EXPECT_EQ(declaration->findElementBySemantic(Ogre::VES_DIFFUSE), nullptr);
  // The other sections draw nothing.
  for (std::size_t section : {0, 1, 7}) {
    EXPECT_EQ(operation(section).vertexData->vertexCount, 0u) << section;
    EXPECT_EQ(operation(section).indexData->indexCount, 0u) << section;
    EXPECT_TRUE(bounds[section].isNull()) << section;
  }

  // The object's bounds are the mesh's, which culling tests.
  m_object->getParentSceneNode()->_update(true, false);
  const Ogre::AxisAlignedBox& box = m_object->getWorldBoundingBox(true);
  EXPECT_EQ(box.getMinimum(), Ogre::Vector3(-200, 64, 300));
  EXPECT_EQ(box.getMaximum(), Ogre::Vector3(-199, 64.5f, 301));
  EXPECT_EQ(bounds[4], box);
  EXPECT_EQ(m_object->getParentSceneNode()->_getWorldAABB().getMinimum(), box.getMinimum());
}

TEST_F(ChunkRendering, ANewMeshReplacesEverySectionWithWiderIndicesWhenNeeded) {
  SectionMeshes first = sectionsWith(0, squareMesh(0, 0));
  first[3] = squareMesh(0, 0);
  drawTerrainSections(m_object, first);
  TerrainMesh wide = squareMesh(32, 16);
  // Moving the indices into longIndices and clearing the short ones makes this mesh need 32-bit
  // indices.
  wide.longIndices.assign(wide.shortIndices.begin(), wide.shortIndices.end());
  wide.shortIndices.clear();
  SectionMeshes second = sectionsWith(3, wide);
  second[5] = squareMesh(32, 20);
  drawTerrainSections(m_object, second);

  EXPECT_EQ(m_object->getSections().size(), std::size_t(SectionsPerColumn));
  Ogre::RenderOperation& op = operation(3);
  EXPECT_EQ(op.indexData->indexBuffer->getType(), Ogre::HardwareIndexBuffer::IT_32BIT);
  EXPECT_EQ(readBack<std::uint32_t>(*op.indexData->indexBuffer, 6), wide.longIndices);
  EXPECT_EQ(op.indexData->indexCount, 6u);
  // Slot 0 had a mesh in the first draw but none in the second.
  EXPECT_EQ(operation(0).vertexData->vertexCount, 0u) << "section 0 is empty now";
  // The bounds join the two new squares only: z from 16 to 20 + 1 = 21, with nothing left over
  // from the first draw at the origin.
  EXPECT_EQ(m_object->getBoundingBox().getMinimum(), Ogre::Vector3(32, 64, 16));
  EXPECT_EQ(m_object->getBoundingBox().getMaximum(), Ogre::Vector3(33, 64.5f, 21));
}

TEST_F(ChunkRendering, HiddenSectionsDrawNothingUntilShownAgain) {
  SectionMeshes meshes = sectionsWith(2, squareMesh(0, 0));
  meshes[6] = squareMesh(0, 0);
  drawTerrainSections(m_object, meshes);
  // Only bit 6 is set, so slot 2 is hidden while its mesh stays.
  showTerrainSections(m_object, SectionMask().set(6));
  EXPECT_EQ(operation(2).indexData->indexCount, 0u);
  EXPECT_EQ(operation(6).indexData->indexCount, 6u);
  showTerrainSections(m_object, SectionMask().set());
  EXPECT_EQ(operation(2).indexData->indexCount, 6u);
  EXPECT_EQ(operation(1).indexData->indexCount, 0u) << "an empty section stays empty";
  // Hiding and showing change only indexCount; the index buffer itself still holds all six
  // indices.
  EXPECT_EQ(operation(2).indexData->indexBuffer->getNumIndexes(), 6u) << "buffers are kept";
}

// A chunk with see-through blocks gets a second row of sections after the
// opaque ones, with the see-through material; its bounds take in both
// surfaces, and both follow the mask of shown sections. Once made, the row
// stays, emptied, when a later mesh has nothing see-through.
TEST_F(ChunkRendering, SeeThroughSectionsFollowTheOpaqueOnes) {
  const SectionMeshes opaque = sectionsWith(3, squareMesh(0, 0));
  const SectionMeshes water = sectionsWith(3, squareMesh(0, 5));
  // The see-through square sits at z = 5, so the bounds of slot 3 must reach z = 6.
  const SectionBounds bounds = drawTerrainSections(m_object, opaque, water);

  // Opaque sections take slots 0 to SectionsPerColumn - 1, and see-through ones take the same
  // number after them.
  ASSERT_EQ(m_object->getSections().size(), std::size_t(2 * SectionsPerColumn));
  EXPECT_EQ(m_object->getSections()[3]->getMaterialName(), TerrainMaterialName);
  EXPECT_EQ(m_object->getSections()[SectionsPerColumn + 3]->getMaterialName(),
            SeeThroughMaterialName);
  EXPECT_EQ(operation(SectionsPerColumn + 3).indexData->indexCount, 6u);
  EXPECT_EQ(operation(SectionsPerColumn + 4).indexData->indexCount, 0u);
  EXPECT_EQ(bounds[3].getMinimum(), Ogre::Vector3(0, 64, 0));
  EXPECT_EQ(bounds[3].getMaximum(), Ogre::Vector3(1, 64.5f, 6));

  // Slot 2 is shown but empty, and slot 3 is hidden in both rows at once.
  showTerrainSections(m_object, SectionMask().set(2));
  EXPECT_EQ(operation(3).indexData->indexCount, 0u);
  EXPECT_EQ(operation(SectionsPerColumn + 3).indexData->indexCount, 0u);
  showTerrainSections(m_object, SectionMask().set(3));
  EXPECT_EQ(operation(SectionsPerColumn + 3).indexData->indexCount, 6u);

  // No see-through meshes are passed this time.
  drawTerrainSections(m_object, opaque);
  EXPECT_EQ(m_object->getSections().size(), std::size_t(2 * SectionsPerColumn));
  EXPECT_EQ(operation(SectionsPerColumn + 3).vertexData->vertexCount, 0u);
}

} // namespace
