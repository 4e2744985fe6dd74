#include "play/Play.h"

#include <algorithm>

#include "client/ClientSettings.h"
#include "log/Log.h"
#include "player/Placement.h"
#include "player/WorldBlocks.h"
#include "render/Shell.h"
#include "session/ClientSession.h"
#include "world/WorldBounds.h"

// The play's parts, what the session tells of the player, and the player's
// choices of slot and life. The tick is in PlayTick.cpp.

Play::Play(Shell& shell, ClientSession& session, const Client::ClientSettings& settings)
    : m_shell(shell), m_session(session), m_settings(settings),
      m_dimension(std::make_unique<Dimension>(shell, session, m_player, settings)),
      m_inventoryPackets(session.dispatch(), m_inventory, session),
      m_healthPackets(session.dispatch(), m_health),
      m_playerListPackets(session.dispatch(), m_players) {}

// The camera goes there at once too, so that the frames before the next
// tick already show the new place; the world's chunks follow the place too,
// so that those the server sends around it next are taken. The session
// gives only places within the world.
void Play::place(double x, double feetY, double z) {
  m_player.placeFeetAt(x, feetY, z);
  m_unsettled = true;
  moveCamera();
  const Vox::Vector3DFloat eye = m_player.eye().current();
  world().model().followPlayer(WorldBounds::columnOf(eye.x, eye.z));
}

void Play::moveCamera() {
  const Vox::Vector3DFloat eye = m_player.eye().current();
  m_shell.cameraNode()->setPosition(eye.x, eye.y, eye.z);
}

double Play::chooseFeet(double x, double y, double stance, double z) {
  const WorldBlocks blocks(world().model());
  return Placement::nearerToStanding(x, y, stance, z, blocks);
}

// In a column that has not arrived the player waits where they are, as the
// movement keeps them, until it comes.
void Play::settle(const BlockSource& blocks) {
  if (!m_unsettled)
    return;
  const Vox::Vector3DDouble feet = m_player.feet();
  const std::optional<double> free = Placement::freeHeightAbove(feet, blocks);
  if (!free)
    return;
  m_unsettled = false;
  if (*free == feet.y)
    return;
  logInfo() << "the place the server gave is inside the ground: the player rises from y " << feet.y
            << " to " << *free;
  m_player.placeFeetAt(feet.x, *free, feet.z);
  moveCamera();
}

// A new dimension's world comes as after a login: its chunks, then the
// player's place. In the same dimension the server sends no chunks again:
// the world and the entities stay, and it despawns what it wants gone.
// Either way the windows close and the dead live again.
void Play::respawn(bool newDimension) {
  m_inventory.close();
  m_health.respawn();
  if (newDimension) {
    m_dimension.reset();
    m_dimension = std::make_unique<Dimension>(m_shell, m_session, m_player, m_settings);
  }
}

// The server hears of every choice, also one of the slot already held
// after a scroll came back to it.
void Play::holdSlot(int slot) {
  m_inventory.hold(slot);
  m_heldChosenAt = Clock::now();
  m_session.holdSlot(m_inventory.held());
}

void Play::scroll(int steps) {
  if (m_inventory.scroll(steps))
    holdSlot(m_inventory.held());
}

void Play::requestRespawn() {
  logInfo() << "asking the server for a respawn";
  m_session.requestRespawn();
}

HeldItem Play::heldItem() const {
  const ItemStack& stack = m_inventory.heldStack();
  if (stack.empty())
    return HeldItem();
  return HeldItem{stack.itemId, static_cast<std::uint8_t>(stack.count), stack.damage};
}
