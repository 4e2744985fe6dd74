#ifndef PLAY_DIMENSION_H
#define PLAY_DIMENSION_H

// The world and the entities of the dimension the player is in, with the
// packets that change them: made anew, as a whole, when the player connects
// or moves to another dimension.

#include "entities/EntityModel.h"
#include "entities/EntityPackets.h"
#include "entities/EntityView.h"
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
  EntityModel& entities() { return m_entities; }
  const EntityModel& entities() const { return m_entities; }
  EntityView& entityView() { return m_entityView; }

private:
  World m_world;
  EntityModel m_entities;
  // After the model, so that it goes first: it reads the model.
  EntityView m_entityView;
  // Last, so that they go first: no packet reaches a part that is gone.
  WorldPackets m_worldPackets;
  EntityPackets m_entityPackets;
};

#endif
