#ifndef CORE_LOOP_CONTROL_H
#define CORE_LOOP_CONTROL_H

// What a page may ask of the loop that drives it: the event loop its
// connections run on, when the tick under way fell due, a limit on the
// frames, and the end of the loop.

#include <chrono>

#include <asio.hpp>

class LoopControl {
public:
  using Clock = std::chrono::steady_clock;

  virtual asio::io_service& ioService() = 0;
  // Inside a tick: when it fell due.
  virtual Clock::time_point tickDue() const = 0;
  // At most this many frames a second; 0 draws them back to back.
  virtual void setFrameRateLimit(int framesPerSecond) = 0;
  // Ends the loop once the tick, frame or completion handler that calls it
  // has returned; nothing else runs after it.
  virtual void stop() = 0;

protected:
  ~LoopControl() = default;
};

#endif
