#ifndef GAME_H
#define GAME_H

// The program's one I/O service and its main loop: ticks of the game's
// logic 20 times a second on a fixed schedule (those that fell due during a
// long frame run before the next one), frames drawn as often as the machine
// allows (up to a limit) in between, and the network's completions run
// whenever the loop would otherwise wait.

#include <chrono>
#include <cstdint>

#include <asio.hpp>

#include "GamePage.h"
#include "LoopControl.h"
#include "StepFaults.h"
#include "TickSchedule.h"

class Game final : public LoopControl {
public:
  Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  GamePage* page() const;
  // The page becomes current at the start of the loop's next turn.
  void page(GamePage& next);
  void page(GamePage* next);

  // Runs ticks and frames of the current page until stop(). A tick or a
  // frame that fails is written and skipped, once (StepFaults.h); lets
  // through the same fault twice in a row, and whatever a completion
  // handler throws (the I/O service's own errors as asio::system_error).
  void run();
  void stop() override;
  void setFrameRateLimit(int framesPerSecond) override;
  Clock::time_point tickDue() const override { return m_tickDue; }
  asio::io_service& ioService() override;

private:
  void takeNextPage();
  // Runs the ticks due now, oldest first; false when one of them stopped
  // the loop.
  bool runDueTicks(TickSchedule& ticks);
  // Once a second at most: how many ticks the frames made the loop drop.
  void reportDroppedTicks(const TickSchedule& ticks, Clock::time_point now);
  // Runs completion handlers until the deadline or until one has run;
  // sleeps meanwhile.
  void waitUntil(Clock::time_point deadline);

  asio::io_service m_ioService;
  GamePage* m_currentPage = nullptr;
  GamePage* m_nextPage = nullptr;
  bool m_stopping = false;
  Clock::duration m_frameInterval{};
  Clock::time_point m_tickDue;
  StepFaults m_faults;
  std::uint64_t m_droppedReported = 0;
  Clock::time_point m_droppedReportedAt;
};

#endif
