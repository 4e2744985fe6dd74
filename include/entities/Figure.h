#ifndef ENTITIES_FIGURE_H
#define ENTITIES_FIGURE_H

// The engine's objects that show one entity of the model: its mesh on a
// scene node, a player's name over its head and the item in its hand, an
// item's look on the ground. Made from the entity, posed by every frame,
// erased with the figure.

#include <array>
#include <memory>
#include <optional>

#include "entities/Movable.h"
#include "entities/Track.h"

class Shell;
class NameTag;

namespace Ogre {
class Bone;
class Entity;
class SceneNode;
} // namespace Ogre

namespace Entities {

class Named;

class Figure {
public:
  Figure(Shell& shell, const Movable& entity);
  ~Figure();
  Figure(const Figure&) = delete;
  Figure& operator=(const Figure&) = delete;

  // Draws the entity `progress` (0 to 1) of the way from its pose after the
  // tick before the last to its pose after the last; a player with its
  // limbs as the last tick swung them and the item its hand holds now.
  void show(const Movable& entity, float progress);

  Ogre::SceneNode* node() const { return m_node; }

private:
  void findLimbs();
  void addNameTag(const Named& player);
  void place(const DrawnPose& pose);
  void tiltHead(float pitchDegrees);
  void swingLimbs(float swingDegrees);
  void hold(short itemId);
  void dropHeldItem();

  Shell& m_shell;
  Ogre::SceneNode* m_node;
  // The mesh on the node.
  Ogre::Entity* m_mesh;
  // How far above the entity's position the node stands, in blocks.
  float m_lift = 0;
  // The mesh's bones that the look and a player's walk turn; null where
  // the mesh has none.
  Ogre::Bone* m_head = nullptr;
  // The left and right leg, the left and right arm.
  std::array<Ogre::Bone*, 4> m_limbs{};
  std::unique_ptr<NameTag> m_nameTag;
  // The scene manager owns it; it hangs from the mesh's hand.
  Ogre::Entity* m_heldItem = nullptr;
  // The item id the hand shows; none before the first frame.
  std::optional<short> m_heldItemId;
};

} // namespace Entities

#endif
