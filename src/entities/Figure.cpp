#include "entities/Figure.h"

#include <algorithm>
#include <string>
#include <vector>

#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>

#include "entities/Item.h"
#include "entities/ItemLooks.h"
#include "entities/Named.h"
#include "render/LocaleText.h"
#include "render/NameTag.h"
#include "render/Shell.h"

namespace Entities {

namespace {

const char* const HeadBone = "head";
const std::array<const char*, 4> LimbBones = {"leftLeg", "rightLeg", "leftArm", "rightArm"};
// The turn of each limb for a swing of the leading leg: the legs against
// each other, the arms against their legs and not as far.
const std::array<float, 4> LimbSwings = {-1.0f, 1.0f, 0.75f, -0.75f};

// The bone, handed over to the client, when the mesh has it.
Ogre::Bone* manualBone(Ogre::Entity& mesh, const char* name) {
  if (!mesh.hasSkeleton() || !mesh.getSkeleton()->hasBone(name))
    return nullptr;
  Ogre::Bone* bone = mesh.getSkeleton()->getBone(name);
  bone->setManuallyControlled(true);
  return bone;
}

// A turn of the bone about the model's x axis from its binding pose; a
// positive angle tilts a head down, a negative one swings a limb forward.
void turnBone(Ogre::Bone& bone, float degrees) {
  bone.setOrientation(bone.getInitialOrientation() *
                      Ogre::Quaternion(Ogre::Degree(degrees), Ogre::Vector3::UNIT_X));
}

} // namespace

Figure::Figure(Shell& shell, const Movable& entity)
    : m_shell(shell), m_node(shell.createMesh(entity.getMeshName())),
      m_mesh(static_cast<Ogre::Entity*>(m_node->getAttachedObject(0))) {
  const float scale = static_cast<float>(entity.getMeshScale());
  m_node->setScale(scale, scale, scale);
  m_head = manualBone(*m_mesh, HeadBone);
  if (const auto* player = dynamic_cast<const Named*>(&entity)) {
    findLimbs();
    addNameTag(*player);
  }
  if (const auto* item = dynamic_cast<const Item*>(&entity)) {
    dressItem(*m_node, *m_mesh, item->m_itemId);
    m_lift = Item::Lift;
  }
}

// The tag and the item go first: the mesh's node leaves the scene with the
// mesh.
Figure::~Figure() {
  m_nameTag.reset();
  dropHeldItem();
  m_shell.eraseMesh(m_node);
}

void Figure::findLimbs() {
  for (std::size_t limb = 0; limb < LimbBones.size(); ++limb)
    m_limbs[limb] = manualBone(*m_mesh, LimbBones[limb]);
}

// A player's name stands over the model's head, in the colours of its
// codes; a name with nothing to show gets no tag.
void Figure::addNameTag(const Named& player) {
  const std::vector<NameTag::Run> name = NameTag::shownRuns(localeToUtf8(player.m_name));
  if (name.empty())
    return;
  m_nameTag = std::make_unique<NameTag>(name, Named::NameHeight);
  m_node->attachObject(m_nameTag.get());
}

void Figure::show(const Movable& entity, float progress) {
  const DrawnPose pose = entity.track().drawnAt(progress);
  place(pose);
  tiltHead(pose.pitchDegrees);
  if (const auto* player = dynamic_cast<const Named*>(&entity)) {
    swingLimbs(player->swingDegrees());
    hold(player->m_equipmentItems[0]);
  }
}

// The protocol's yaw turns from +z toward -x (90 faces -x), the opposite
// sense of a turn about the engine's y axis; the meshes face +z.
void Figure::place(const DrawnPose& pose) {
  m_node->setPosition(pose.position.x, pose.position.y + m_lift, pose.position.z);
  m_node->setOrientation(
      Ogre::Quaternion(Ogre::Degree(-pose.yawDegrees), Ogre::Vector3::UNIT_Y));
}

// A positive pitch looks down; a head turns no further than straight up or
// down.
void Figure::tiltHead(float pitchDegrees) {
  if (m_head)
    turnBone(*m_head, std::clamp(pitchDegrees, -90.0f, 90.0f));
}

void Figure::swingLimbs(float swingDegrees) {
  for (std::size_t limb = 0; limb < m_limbs.size(); ++limb)
    if (m_limbs[limb])
      turnBone(*m_limbs[limb], swingDegrees * LimbSwings[limb]);
}

// The hand shows the item it holds in place of the one shown before.
void Figure::hold(short itemId) {
  if (m_heldItemId == itemId)
    return;
  dropHeldItem();
  m_heldItem = holdItem(*m_shell.sceneManager(), *m_mesh, itemId);
  m_heldItemId = itemId;
}

// Destroying the item takes it off the hand too.
void Figure::dropHeldItem() {
  if (m_heldItem)
    m_shell.sceneManager()->destroyEntity(m_heldItem);
  m_heldItem = nullptr;
}

} // namespace Entities
