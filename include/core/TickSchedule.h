#ifndef CORE_TICK_SCHEDULE_H
#define CORE_TICK_SCHEDULE_H

// When the game's 20 Hz ticks fall due. Ticks lie on a fixed grid of 50 ms
// from the start, so that twenty run every second however long the frames
// between them take: after a frame that took longer than a tick, the ticks
// that fell due meanwhile run back to back before the next frame. The
// world's clock, the player's speed and the position reports keep their
// pace whatever the frame rate. Only a loop that has fallen more than
// MaxCatchUp ticks behind drops the oldest of them (and counts them): a
// burst of a second's ticks would freeze the picture for as long again.

#include <chrono>
#include <cstdint>

class TickSchedule {
public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration Period = std::chrono::milliseconds(50);
  // The most ticks that run between two frames.
  static constexpr int MaxCatchUp = 5;

  // The first tick falls due at `start`.
  explicit TickSchedule(Clock::time_point start) : m_next(start) {}

  bool isDue(Clock::time_point now) const { return now >= m_next; }
  Clock::time_point next() const { return m_next; }

  // Starts the oldest tick due at `now`, first dropping those beyond the
  // MaxCatchUp latest ones. Returns when the tick fell due.
  Clock::time_point start(Clock::time_point now);

  // The share of the period from the last tick's grid point to `now`, 0 to
  // 1: how far a frame drawn now lies between the last tick and the next.
  float progress(Clock::time_point now) const;

  // Ticks dropped since the start.
  std::uint64_t dropped() const { return m_dropped; }

private:
  Clock::time_point m_next;
  Clock::time_point m_last;
  bool m_started = false;
  std::uint64_t m_dropped = 0;
};

#endif
