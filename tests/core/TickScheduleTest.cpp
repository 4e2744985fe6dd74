#include <gtest/gtest.h>

#include <algorithm>

#include "core/TickSchedule.h"

namespace {

using namespace std::chrono_literals;
using Clock = TickSchedule::Clock;

const Clock::time_point Start = Clock::time_point() + 1h;

TEST(TickSchedule, TicksStayOnTheGridWhenTheyStartLate) {
  TickSchedule ticks(Start);
  EXPECT_TRUE(ticks.isDue(Start));
  EXPECT_EQ(ticks.start(Start + 30ms), Start);
  EXPECT_FALSE(ticks.isDue(Start + 49ms));
  EXPECT_EQ(ticks.next(), Start + 50ms);
  // 45 ms late, still within the period: nothing is dropped.
  EXPECT_EQ(ticks.start(Start + 95ms), Start + 50ms);
  EXPECT_EQ(ticks.next(), Start + 100ms);
  EXPECT_EQ(ticks.dropped(), 0u);
}

// A loop held up for 175 ms runs the ticks that fell due meanwhile, oldest
// first, and goes on from the grid.
TEST(TickSchedule, TicksThatFellDueDuringASlowFrameRunBeforeTheNextOne) {
  TickSchedule ticks(Start);
  ticks.start(Start);
  const Clock::time_point now = Start + 225ms;
  for (const auto due : {50ms, 100ms, 150ms, 200ms}) {
    ASSERT_TRUE(ticks.isDue(now));
    EXPECT_EQ(ticks.start(now), Start + due);
  }
  EXPECT_FALSE(ticks.isDue(now));
  EXPECT_EQ(ticks.dropped(), 0u);
  EXPECT_EQ(ticks.start(Start + 250ms), Start + 250ms);
}

// The loop of the game in miniature: a turn runs the ticks due when it
// begins, then draws a frame that takes `frame`. Over a second of frames of
// each length: how many ticks ran, how late the latest started, and how
// many were dropped. Up to MaxCatchUp ticks a frame, twenty run every
// second, so the world and the player keep their speed; beyond it the
// oldest are dropped and counted.
TEST(TickSchedule, FramesOfAnyLengthKeepTwentyTicksASecondUpToTheCatchUpBound) {
  const struct {
    Clock::duration frame;
    int ran;
    Clock::duration latest;
    std::uint64_t dropped;
  } cases[] = {
      {10ms, 20, 0ms, 0},    {49ms, 20, 48ms, 0},
      {51ms, 20, 19ms, 0},   {120ms, 20, 110ms, 0},
      // Turns at 0, 400 and 800 ms: at each of the last two, 8 ticks are
      // due and the 3 oldest are dropped.
      {400ms, 11, 200ms, 6},
  };
  for (const auto& c : cases) {
    TickSchedule ticks(Start);
    int ran = 0;
    Clock::duration latest{};
    for (Clock::time_point now = Start; now < Start + 1s; now += c.frame)
      while (ticks.isDue(now)) {
        latest = std::max(latest, now - ticks.start(now));
        ++ran;
      }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(c.frame).count();
    EXPECT_EQ(ran, c.ran) << ms << " ms frames";
    EXPECT_EQ(latest, c.latest) << ms << " ms frames";
    EXPECT_EQ(ticks.dropped(), c.dropped) << ms << " ms frames";
  }
}

// Far behind, only the latest MaxCatchUp ticks run; the rest are counted.
TEST(TickSchedule, TicksBeyondTheCatchUpBoundAreDroppedAndCounted) {
  TickSchedule ticks(Start);
  ticks.start(Start);
  const Clock::time_point now = Start + 525ms;
  EXPECT_EQ(ticks.start(now), Start + 300ms);
  EXPECT_EQ(ticks.dropped(), 5u) << "those due at 50 to 250 ms";
  int ran = 1;
  while (ticks.isDue(now)) {
    ticks.start(now);
    ++ran;
  }
  EXPECT_EQ(ran, TickSchedule::MaxCatchUp);
  EXPECT_EQ(ticks.next(), Start + 550ms);
}

TEST(TickSchedule, ProgressRunsFromTheLastTicksGridPointToTheNext) {
  TickSchedule ticks(Start);
  EXPECT_EQ(ticks.progress(Start), 1.0f) << "before any tick there is nothing to draw between";
  ticks.start(Start + 10ms);
  const struct {
    Clock::duration after;
    float progress;
  } cases[] = {{0ms, 0.0f}, {10ms, 0.2f}, {25ms, 0.5f}, {50ms, 1.0f}, {80ms, 1.0f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(ticks.progress(Start + c.after), c.progress)
        << std::chrono::duration_cast<std::chrono::milliseconds>(c.after).count() << " ms";
}

} // namespace
