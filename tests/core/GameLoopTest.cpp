#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Game.h"
#include "OutputCapture.h"
#include "TickSchedule.h"

namespace {

using namespace std::chrono_literals;
using Clock = Game::Clock;

// Records its ticks and frames in order; scripts decide what each does.
class RecordingPage : public GamePage {
public:
  explicit RecordingPage(Game& game) : game(game) {}

  struct Event {
    bool tick;
    Clock::time_point due; // ticks only
    Clock::time_point start;
    float progress;        // frames only
  };

  Game& game;
  std::function<void(int)> onTick = [](int) {};
  std::function<void(int)> onFrame = [](int) {};
  std::vector<Event> events;

  void tick() override {
    events.push_back({true, game.tickDue(), Clock::now(), 0});
    onTick(ticks());
  }
  void frame(float progress) override {
    events.push_back({false, {}, Clock::now(), progress});
    onFrame(frames());
  }

  int ticks() const { return count(true); }
  int frames() const { return count(false); }
  std::vector<Event> only(bool ticks) const {
    std::vector<Event> chosen;
    for (const Event& event : events)
      if (event.tick == ticks)
        chosen.push_back(event);
    return chosen;
  }

private:
  int count(bool ticks) const { return int(only(ticks).size()); }
};

void run(RecordingPage& page, int frameRateLimit = 0) {
  Game& game = page.game;
  game.setFrameRateLimit(frameRateLimit);
  game.page(page);
  game.run();
}

void stopAtTick(RecordingPage& page, int tick) {
  page.onTick = [&page, tick](int count) {
    if (count == tick)
      page.game.stop();
  };
}

// Ticks fall due every 50 ms on one grid; frames run between them.
TEST(GameLoop, TicksKeepTheirGridAndFramesRunBetweenThem) {
  Game game;
  RecordingPage page(game);
  stopAtTick(page, 6);
  run(page);

  const std::vector<RecordingPage::Event> ticks = page.only(true);
  ASSERT_EQ(ticks.size(), 6u);
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    const auto step = ticks[i].due - ticks[i - 1].due;
    EXPECT_EQ(step % TickSchedule::Period, Clock::duration::zero()) << i;
    EXPECT_GE(step, TickSchedule::Period) << i;
    EXPECT_GE(ticks[i].start, ticks[i].due) << i;
  }
  // Without a limit the loop draws whenever it does not tick.
  EXPECT_GE(page.frames(), 5);
  for (const RecordingPage::Event& frame : page.only(false)) {
    EXPECT_GE(frame.progress, 0.0f);
    EXPECT_LE(frame.progress, 1.0f);
  }
}

// The ticks that fell due during a frame that took 175 ms run back to back
// after it, on their grid points, before the next frame: none is lost.
TEST(GameLoop, TheTicksASlowFrameCoveredRunBeforeTheNextFrame) {
  Game game;
  RecordingPage page(game);
  const int slowFrame = 3;
  Clock::time_point slowEnd;
  page.onFrame = [&](int count) {
    if (count == slowFrame) {
      std::this_thread::sleep_for(175ms);
      slowEnd = Clock::now();
    }
  };
  page.onTick = [&](int) {
    if (page.frames() > slowFrame + 1)
      page.game.stop();
  };
  run(page);

  std::size_t next = 0;
  for (int frames = 0; frames < slowFrame; ++next)
    frames += page.events[next].tick ? 0 : 1;
  std::vector<RecordingPage::Event> caughtUp;
  for (; next < page.events.size() && page.events[next].tick; ++next)
    caughtUp.push_back(page.events[next]);
  ASSERT_GE(caughtUp.size(), 3u) << "175 ms hold at least three grid points";
  EXPECT_GT(caughtUp.back().due, slowEnd - TickSchedule::Period);
  for (std::size_t i = 1; i < caughtUp.size(); ++i)
    EXPECT_EQ(caughtUp[i].due - caughtUp[i - 1].due, TickSchedule::Period) << i;
  const std::vector<RecordingPage::Event> ticks = page.only(true);
  for (std::size_t i = 1; i < ticks.size(); ++i)
    EXPECT_EQ(ticks[i].due - ticks[i - 1].due, TickSchedule::Period) << "no tick dropped at " << i;
}

// A frame longer than the catch-up bound's ticks drops the oldest ones and
// says so in a line.
TEST(GameLoop, TicksDroppedBehindAVerySlowFrameAreReported) {
  OutputCapture capture;
  Game game;
  RecordingPage page(game);
  page.onFrame = [&](int count) {
    if (count == 2)
      std::this_thread::sleep_for(TickSchedule::Period * (TickSchedule::MaxCatchUp + 3));
    if (count == 3)
      page.game.stop();
  };
  run(page);

  const std::vector<RecordingPage::Event> ticks = page.only(true);
  bool skipped = false;
  for (std::size_t i = 1; i < ticks.size(); ++i)
    skipped = skipped || ticks[i].due - ticks[i - 1].due > TickSchedule::Period;
  EXPECT_TRUE(skipped);
  EXPECT_TRUE(capture.mentions("frames too slow: dropped ")) << capture.out().size();
}

// With a limit of 20 frames a second, frames start at least 50 ms apart.
TEST(GameLoop, TheFrameRateLimitSpacesTheFrames) {
  Game game;
  RecordingPage page(game);
  stopAtTick(page, 8);
  run(page, 20);

  const std::vector<RecordingPage::Event> frames = page.only(false);
  ASSERT_GE(frames.size(), 2u);
  for (std::size_t i = 1; i < frames.size(); ++i)
    EXPECT_GE(frames[i].start - frames[i - 1].start, 50ms) << i;
}

// Stopping inside a tick ends the loop before another frame; the loop can
// run again afterwards.
TEST(GameLoop, StopInsideATickEndsTheLoopAtOnce) {
  Game game;
  RecordingPage page(game);
  stopAtTick(page, 3);
  run(page);
  ASSERT_TRUE(page.events.back().tick);
  EXPECT_EQ(page.ticks(), 3);

  RecordingPage next(game);
  stopAtTick(next, 1);
  run(next);
  EXPECT_EQ(next.ticks(), 1);
  EXPECT_EQ(game.page(), &next);
}

// A frame or a tick that fails is written once and skipped: the loop goes
// on. Failing the same way in the next one too ends the loop with the fault.
TEST(GameLoop, AFailedStepIsSkippedOnceButNotTwiceInARow) {
  OutputCapture capture;
  Game game;
  RecordingPage once(game);
  once.onFrame = [&](int count) {
    if (count == 2)
      throw std::runtime_error("no mesh");
    if (count == 4)
      game.stop();
  };
  once.onTick = [&](int count) {
    if (count == 1)
      throw std::runtime_error("no column");
  };
  EXPECT_NO_THROW(run(once));
  EXPECT_EQ(once.frames(), 4);
  EXPECT_TRUE(capture.mentions("a frame failed, the game goes on: fatal: no mesh"));
  EXPECT_TRUE(capture.mentions("a tick failed, the game goes on: fatal: no column"));

  RecordingPage always(game);
  always.onFrame = [](int) { throw std::runtime_error("no window"); };
  EXPECT_THROW(run(always), std::runtime_error);
  EXPECT_EQ(always.frames(), 2);
}

TEST(GameLoop, InstallingNoPageKeepsTheCurrentOne) {
  Game game;
  RecordingPage page(game);
  page.onTick = [&](int count) {
    if (count == 1)
      game.page(nullptr);
    if (count == 3)
      page.game.stop();
  };
  run(page);
  EXPECT_EQ(page.ticks(), 3);
  EXPECT_EQ(game.page(), &page);
}

} // namespace
