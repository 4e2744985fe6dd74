#ifndef PLAY_DIMENSION_H
#define PLAY_DIMENSION_H

// The world and the entities of the dimension the player is in, with the
// packets that change them: made anew, as a whole, when the player connects
// or moves to another dimension.

#include "EntityManager.h"
#include "entities/EntityPackets.h"
#include "world/World.h"
#include "world/WorldPackets.h"

class ClientSession;
class Shell;
class Player;
namespace Client {
struct ClientSettings;
}

class Dimension {
public:
  Dimension(Shell& shell, ClientSession& session, const Player& player,
            const Client::ClientSettings& settings);
  Dimension(const Dimension&) = delete;
  Dimension& operator=(const Dimension&) = delete;

  World& world() { return m_world; }
  const World& world() const { return m_world; }
  EntityManager& entities() { return m_entities; }
  const EntityManager& entities() const { return m_entities; }

private:
  World m_world;
  EntityManager m_entities;
  // Last, so that they go first: no packet reaches a part that is gone.
  WorldPackets m_worldPackets;
  EntityPackets m_entityPackets;
};

#endif
