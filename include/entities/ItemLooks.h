#ifndef ENTITIES_ITEM_LOOKS_H
#define ENTITIES_ITEM_LOOKS_H

// How items show, on the ground and in a player's hand alike: a small block
// in the block's terrain picture, any other item a thin square seen from
// the side.

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Entities {

// Gives the small block on the node (its mesh, `mesh`) the look of the item.
void dressItem(Ogre::SceneNode& node, Ogre::Entity& mesh, short itemId);
// Hangs the item from the right hand of the player model; null when the
// hand is empty or the model has no hand. The scene manager owns the
// item's mesh.
Ogre::Entity* holdItem(Ogre::SceneManager& scene, Ogre::Entity& model, short itemId);

} // namespace Entities

#endif
