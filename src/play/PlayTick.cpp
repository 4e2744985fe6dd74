// The play's tick: the player moves and aims, the hand digs and places, the
// entities and the world move on, and the server hears where the player is,
// whether they run and what their hand does.

#include "play/Play.h"

#include "player/WorldBlocks.h"
#include "session/ClientSession.h"
#include "world/WorldBounds.h"

namespace {

// Animation's number for a swing of the arm.
const signed char SwingArm = 1;
// EntityAction's numbers for running.
const signed char StartRunning = 4;
const signed char StopRunning = 5;

} // namespace

Play::TickCosts Play::tick(const Input& input) {
  TickCosts costs;
  m_look = input.look;
  const Clock::time_point moveStart = Clock::now();
  moveAndAim(input);
  costs.moveTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - moveStart);
  // Before the server has placed the player, the eye is wherever the camera
  // started: the world takes chunks anywhere until then.
  if (m_session.spawned()) {
    const Vox::Vector3DFloat eye = m_player.eye().current();
    world().model().followPlayer(WorldBounds::columnOf(eye.x, eye.z));
  }
  entities().update();
  costs.meshesDrawn = world().update();
  reportPosition();
  reportRunning(input.movement);
  useHand(input.hand);
  return costs;
}

// The blocks stay locked for the settling, the move and the aim: all see
// one state of the world. The dead do not move.
void Play::moveAndAim(const Input& input) {
  const WorldBlocks blocks(world().model());
  settle(blocks);
  PlayerBody::Controls controls = acts() ? input.movement : PlayerBody::Controls();
  controls.yaw = m_look.yaw;
  m_player.move(controls, blocks);
  m_aim = aimAt(m_player.eyePosition(), lookDirection(m_look.yaw, m_look.pitch), HandReach,
                blocks);
  m_aimedType = m_aim ? blocks.blockAt(m_aim->block.x, m_aim->block.y, m_aim->block.z).value_or(0)
                      : 0;
}

void Play::reportPosition() {
  const Vox::Vector3DDouble& feet = m_player.feet();
  m_session.report({feet.x, feet.y, feet.z, m_look, m_player.onGround()});
}

// Nothing of the hand reaches a server before it has placed the player, nor
// while the player is dead. A place carries the held stack.
void Play::useHand(const Hand::Buttons& pressed) {
  Hand::Buttons buttons;
  if (m_session.spawned() && acts())
    buttons = pressed;
  sendHand(m_hand.tick(buttons, m_aim, m_aimedType, m_session.creative(), heldItem()));
}

void Play::sendHand(const Hand::Packets& packets) {
  for (const TSPackets::PlayerDig& dig : packets.digs)
    m_session.send(dig);
  if (packets.place)
    m_session.send(*packets.place);
  if (packets.swing) {
    TSPackets::Animation swing;
    swing.entityId = m_session.playerEntityId();
    swing.animation = SwingArm;
    m_session.send(swing);
  }
}

// Running is walking forward with the run key held. A new session starts
// walking.
void Play::reportRunning(const PlayerBody::Controls& movement) {
  if (!m_session.spawned()) {
    m_running = false;
    return;
  }
  const bool running = acts() && movement.run && movement.forward > 0;
  if (running == m_running)
    return;
  m_running = running;
  TSPackets::EntityAction action;
  action.entityId = m_session.playerEntityId();
  action.action = running ? StartRunning : StopRunning;
  m_session.send(action);
}
