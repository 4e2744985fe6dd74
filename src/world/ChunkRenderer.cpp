/*
 * Uploads a chunk column's terrain meshes into the sections of an Ogre manual object and shows or
 * hides them per vertical section. Sections 0 to SectionsPerColumn-1 hold the opaque meshes. The
 * next SectionsPerColumn, added once some see-through mesh has triangles, hold the see-through
 * ones. Each draw builds fresh static buffers for non-empty meshes, empties the rest, and sets the
 * object's bounds to the union of the section bounds. Hiding sets a section's index count to zero
 * and showing restores it from its buffer, so it acts only on sections that hold an index buffer.
 */
#include "world/ChunkRenderer.h"

#include <OgreHardwareBufferManager.h>
#include <OgreManualObject.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>

#include "world/TerrainMaterial.h"

namespace {

Ogre::HardwareBufferManager& buffers() { return Ogre::HardwareBufferManager::getSingleton(); }

void writeVertices(Ogre::VertexData* data, const std::vector<TerrainVertex>& vertices) {
  Ogre::VertexDeclaration* declaration = data->vertexDeclaration;
  declaration->removeAllElements();
  declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
  // The second attribute is four shorts read from the offset of the field unused, after the
  // three-float position.
  declaration->addElement(0, offsetof(TerrainVertex, unused), Ogre::VET_SHORT4,
                          Ogre::VES_TEXTURE_COORDINATES, 0);
  Ogre::HardwareVertexBufferSharedPtr buffer = buffers().createVertexBuffer(
      sizeof(TerrainVertex), vertices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
  // A new buffer is made for each write; the rebinding below drops the section's previous one.
  buffer->writeData(0, buffer->getSizeInBytes(), vertices.data(), true);
  data->vertexBufferBinding->unsetAllBindings();
  data->vertexBufferBinding->setBinding(0, buffer);
  data->vertexStart = 0;
  data->vertexCount = vertices.size();
}

template <typename Index>
void writeIndices(Ogre::IndexData* data, const std::vector<Index>& indices) {
  // Index width follows the element type: two-byte indices make a 16-bit buffer, any other size a
  // 32-bit one.
  const auto type = sizeof(Index) == 2 ? Ogre::HardwareIndexBuffer::IT_16BIT
                                       : Ogre::HardwareIndexBuffer::IT_32BIT;
  data->indexBuffer = buffers().createIndexBuffer(type, indices.size(),
                                                  Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
  data->indexBuffer->writeData(0, data->indexBuffer->getSizeInBytes(), indices.data(), true);
  data->indexStart = 0;
  data->indexCount = indices.size();
}

void writeSection(Ogre::RenderOperation* operation, const TerrainMesh& mesh) {
  writeVertices(operation->vertexData, mesh.vertices);
  if (!operation->indexData)
    operation->indexData = OGRE_NEW Ogre::IndexData();
  // Long indices are used whenever present; the short list is used only when the long one is
  // empty.
  if (mesh.longIndices.empty())
    writeIndices(operation->indexData, mesh.shortIndices);
  else
    writeIndices(operation->indexData, mesh.longIndices);
  operation->useIndexes = true;
}

// A section with nothing to draw, which the object leaves out of the
// render queue; its buffers are released.
void clearSection(Ogre::RenderOperation* operation) {
  operation->vertexData->vertexBufferBinding->unsetAllBindings();
  operation->vertexData->vertexCount = 0;
  if (!operation->indexData)
    operation->indexData = OGRE_NEW Ogre::IndexData();
  // With no index buffer left, showTerrainSections skips this section, so it stays hidden until a
  // later draw fills it.
  operation->indexData->indexBuffer.reset();
  operation->indexData->indexCount = 0;
  operation->useIndexes = true;
}

// Sections are made with one vertex (the object drops a section made
// empty) whose buffers the first mesh replaces: the opaque ones first, the
// see-through ones after them.
void addSections(Ogre::ManualObject* object, std::size_t count) {
  while (object->getSections().size() < count) {
    // Sections past the first SectionsPerColumn take the see-through material; the loop only adds,
    // so the count never shrinks.
    const bool seeThrough = object->getSections().size() >= SectionsPerColumn;
    object->begin(seeThrough ? SeeThroughMaterialName : TerrainMaterialName,
                  Ogre::RenderOperation::OT_TRIANGLE_LIST,
                  Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    object->position(0, 0, 0);
    object->end();
  }
}

Ogre::AxisAlignedBox boundsOf(const TerrainMesh& mesh) {
  // A null box, which merging into another box leaves unchanged.
  if (mesh.empty())
    return Ogre::AxisAlignedBox();
  return Ogre::AxisAlignedBox(mesh.lower.x, mesh.lower.y, mesh.lower.z, mesh.upper.x,
                              mesh.upper.y, mesh.upper.z);
}

void drawSection(Ogre::ManualObject* object, std::size_t index, const TerrainMesh& mesh) {
  Ogre::RenderOperation* operation = object->getSections()[index]->getRenderOperation();
  if (mesh.empty())
    clearSection(operation);
  else
    writeSection(operation, mesh);
}

bool anyDrawn(const SectionMeshes& meshes) {
  for (const TerrainMesh& mesh : meshes)
    if (!mesh.empty())
      return true;
  return false;
}

void setBounds(Ogre::ManualObject* object, const Ogre::AxisAlignedBox& bounds) {
  object->setBoundingBox(bounds);
  // The node's own bounds, which culling tests first, follow only when it
  // is told.
  if (Ogre::SceneNode* node = object->getParentSceneNode())
    node->needUpdate();
}

} // namespace

// An object that once had see-through sections keeps them, emptied, so that
// their place in the object stays fixed.
SectionBounds drawTerrainSections(Ogre::ManualObject* object, const SectionMeshes& meshes,
                                  const SectionMeshes& seeThrough) {
  addSections(object, anyDrawn(seeThrough) ? 2 * SectionsPerColumn : SectionsPerColumn);
  // True from then on for this object, even when every see-through mesh is now empty.
  const bool withSeeThrough = object->getSections().size() > SectionsPerColumn;
  SectionBounds bounds;
  Ogre::AxisAlignedBox all;
  for (std::size_t section = 0; section < meshes.size(); ++section) {
    drawSection(object, section, meshes[section]);
    bounds[section] = boundsOf(meshes[section]);
    if (withSeeThrough) {
      drawSection(object, SectionsPerColumn + section, seeThrough[section]);
      bounds[section].merge(boundsOf(seeThrough[section]));
    }
    all.merge(bounds[section]);
  }
  setBounds(object, all);
  return bounds;
}

void showTerrainSections(Ogre::ManualObject* object, SectionMask shown) {
  const auto& sections = object->getSections();
  for (std::size_t index = 0; index < sections.size(); ++index) {
    Ogre::IndexData* indices = sections[index]->getRenderOperation()->indexData;
    if (indices && indices->indexBuffer)
      indices->indexCount =
          shown[index % SectionsPerColumn] ? indices->indexBuffer->getNumIndexes() : 0;
  }
}
