#include "entities/ItemLooks.h"

#include <string>

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <OgreTagPoint.h>
#include <OgreTechnique.h>

#include "entities/HeldItem.h"
#include "world/BlockLayers.h"
#include "world/TerrainMaterial.h"

namespace Entities {

namespace {

const char* const HeldItemMesh = "held-block.mesh";
const char* const HeldItemMaterial = "Ferrowick/HeldItem";
// The player model's right hand: the bone and, from its pivot at the
// shoulder, the middle of the fist, a little in front of the arm; in the
// model's units.
const char* const HandBone = "rightArm";
const Ogre::Vector3 HandOffset(0, -62, 10);
// Items other than blocks show as a thin square, seen from the side.
const Ogre::Vector3 FlatItemScale(0.15f, 1, 1);

// The held-item material with the block's terrain picture, made once per
// picture and kept by the material manager.
Ogre::MaterialPtr heldItemMaterial(unsigned char blockType) {
  Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
  const std::string picture = terrainImageOfLayer(layerOfBlockType(blockType));
  const std::string name = std::string(HeldItemMaterial) + "/" + picture;
  Ogre::MaterialPtr material = materials.getByName(name);
  if (material)
    return material;
  material = materials.getByName(HeldItemMaterial)->clone(name);
  material->getTechnique(0)->getPass(0)->getTextureUnitState(0)->setTextureName(picture);
  return material;
}

bool hasHand(const Ogre::Entity& model) {
  return model.hasSkeleton() && model.getSkeleton()->hasBone(HandBone);
}

} // namespace

void dressItem(Ogre::SceneNode& node, Ogre::Entity& mesh, short itemId) {
  const HeldItem held = heldItemOf(itemId);
  mesh.setMaterial(heldItemMaterial(held.blockType));
  if (held.shape != HeldItem::Shape::Block)
    node.setScale(node.getScale() * FlatItemScale);
}

Ogre::Entity* holdItem(Ogre::SceneManager& scene, Ogre::Entity& model, short itemId) {
  const HeldItem held = heldItemOf(itemId);
  if (!hasHand(model) || held.shape == HeldItem::Shape::Nothing)
    return nullptr;
  Ogre::Entity* item = scene.createEntity(HeldItemMesh);
  item->setMaterial(heldItemMaterial(held.blockType));
  Ogre::TagPoint* hand =
      model.attachObjectToBone(HandBone, item, Ogre::Quaternion::IDENTITY, HandOffset);
  if (held.shape == HeldItem::Shape::Flat)
    hand->setScale(FlatItemScale);
  return item;
}

} // namespace Entities
