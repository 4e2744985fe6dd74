#ifndef SESSION_SESSION_LISTENER_H
#define SESSION_SESSION_LISTENER_H

// What the session tells the layer above, on the loop's thread: what became
// of the session, and where the server puts the player. None may throw.

#include "network/SessionEnd.h"

// The player's look as the protocol carries it, in degrees: yaw 0 looking
// along +z, pitch positive looking down.
struct PlayerLook {
  float yaw = 0;
  float pitch = 0;
};

class SessionListener {
public:
  // The server has taken the login.
  virtual void loggedIn() = 0;
  // The server has placed the player with the feet at x, feetY, z: its
  // first spawn point, or a position it sets.
  virtual void placed(double x, double feetY, double z) = 0;
  // The server turns the player to the look (with a position correction).
  virtual void turned(const PlayerLook& look) = 0;
  // Of the two fields of a position whose stance and y disagree beyond what
  // the protocol allows, the one that holds the feet's height at x, z.
  virtual double chooseFeet(double x, double y, double stance, double z) = 0;
  // The server's Respawn, after the player's death or to another dimension.
  virtual void respawned(bool newDimension) = 0;
  // The session has ended, once per session; also when the player closed
  // it (kind Closed).
  virtual void ended(const SessionEnd& end) = 0;

protected:
  ~SessionListener() = default;
};

#endif
