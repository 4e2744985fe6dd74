#ifndef PLAY_PLAY_H
#define PLAY_PLAY_H

// One connection's game: the world and the entities of the dimension the
// player is in, the player with their look, aim and hand, their items,
// windows and health, and the server's players. Made when the player
// connects and dropped as a whole when the session ends; a respawn into
// another dimension replaces the dimension as a whole. Each part takes the
// packets that change it from the session's dispatch for as long as it
// lives.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "inventory/Health.h"
#include "inventory/HealthPackets.h"
#include "inventory/Inventory.h"
#include "inventory/InventoryPackets.h"
#include "play/Dimension.h"
#include "player/Aim.h"
#include "player/Hand.h"
#include "player/Movement.h"
#include "player/Player.h"
#include "session/PlayerList.h"
#include "session/PlayerListPackets.h"
#include "session/SessionListener.h"

class BlockSource;

class Play {
public:
  using Clock = std::chrono::steady_clock;

  // What a tick takes from the player's input.
  struct Input {
    // The look the camera shows, in the protocol's convention.
    PlayerLook look;
    // The movement keys; none pressed while a screen covers the world.
    PlayerBody::Controls movement;
    // The hand's buttons since the last tick; none while a screen covers
    // the world.
    Hand::Buttons hand;
  };

  Play(Shell& shell, ClientSession& session, const Client::ClientSettings& settings);
  Play(const Play&) = delete;
  Play& operator=(const Play&) = delete;

  // What a tick cost: the chunk meshes it drew, and the time the player's
  // movement and aim took.
  struct TickCosts {
    std::size_t meshesDrawn = 0;
    std::chrono::microseconds moveTime{0};
  };

  // One tick of 50 ms: the player moves and aims, the hand acts, the
  // entities and the world move on, and the server hears where the player
  // is and what they do.
  TickCosts tick(const Input& input);

  // The server places the player with the feet there; the eye goes there
  // at once, and the next tick settles a body placed inside the ground.
  void place(double x, double feetY, double z);
  // Of a position's y and stance that disagree, the feet's height.
  double chooseFeet(double x, double y, double stance, double z);
  // The server's Respawn: a new dimension comes as after the login; in the
  // same one the world and the entities stay.
  void respawn(bool newDimension);

  // The player's choices: the held slot (the server is told of every
  // choice), a step of the wheel, a new life asked for.
  void holdSlot(int slot);
  void scroll(int steps);
  void requestRespawn();

  // Whether the player walks and acts: not while dead.
  bool acts() const { return !m_health.dead(); }

  World& world() { return m_dimension->world(); }
  const World& world() const { return m_dimension->world(); }
  EntityModel& entities() { return m_dimension->entities(); }
  const EntityModel& entities() const { return m_dimension->entities(); }
  EntityView& entityView() { return m_dimension->entityView(); }
  const Player& player() const { return m_player; }
  // The look the last tick took.
  const PlayerLook& look() const { return m_look; }
  // The block the last tick aimed at; none when nothing is within reach.
  const std::optional<AimedBlock>& aim() const { return m_aim; }
  // How far the dig under way has got, 0 to 1.
  std::optional<float> digProgress() const { return m_hand.digProgress(); }
  Inventory& inventory() { return m_inventory; }
  const Inventory& inventory() const { return m_inventory; }
  const Health& health() const { return m_health; }
  const PlayerList& players() const { return m_players; }
  // When the held slot was last chosen: its item's name shows for a moment.
  std::optional<Clock::time_point> heldChosenAt() const { return m_heldChosenAt; }

private:
  // Lifts a player whom the server placed inside the ground to where the
  // body fits, once the column has arrived.
  void settle(const BlockSource& blocks);
  void moveAndAim(const Input& input);
  void useHand(const Hand::Buttons& buttons);
  void sendHand(const Hand::Packets& packets);
  void reportRunning(const PlayerBody::Controls& movement);
  void reportPosition();
  void moveCamera();
  // The stack in the hand, as a place carries it.
  HeldItem heldItem() const;

  Shell& m_shell;
  ClientSession& m_session;
  const Client::ClientSettings& m_settings;
  Player m_player;
  PlayerLook m_look;
  // The server placed the player and their column has not been looked at
  // since: they may stand inside the ground.
  bool m_unsettled = false;
  std::optional<AimedBlock> m_aim;
  std::uint8_t m_aimedType = 0;
  Hand m_hand;
  // As last told to the server.
  bool m_running = false;
  Inventory m_inventory;
  Health m_health;
  PlayerList m_players;
  std::optional<Clock::time_point> m_heldChosenAt;
  std::unique_ptr<Dimension> m_dimension;
  // Last, so that they go first: no packet reaches a part that is gone.
  InventoryPackets m_inventoryPackets;
  HealthPackets m_healthPackets;
  PlayerListPackets m_playerListPackets;
};

#endif
