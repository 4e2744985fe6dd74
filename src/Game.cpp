#include "Game.h"

#include <algorithm>
#include <iostream>


Game::Game() = default;

GamePage* Game::page() const { return m_currentPage; }

void Game::page(GamePage& next) { m_nextPage = &next; }

void Game::page(GamePage* next) { m_nextPage = next; }

void Game::setFrameRateLimit(int framesPerSecond) {
  m_frameInterval = framesPerSecond > 0 ? Clock::duration(std::chrono::seconds(1)) / framesPerSecond
                                        : Clock::duration::zero();
}

asio::io_service& Game::ioService() { return m_ioService; }

// One turn: the completions that are ready, the ticks that are due, then a
// frame if the limit allows one, else a wait for whichever comes first.
// A frame follows the ticks of every turn, so ticks that run long cannot
// starve the frames (the schedule bounds how many run in one turn), and a
// slow frame delays a tick by no more than itself.
void Game::run() {
  // A service that was stopped before runs again only after a restart.
  m_ioService.restart();
  m_stopping = false;
  // Keeps the waits waiting while no connection has work outstanding.
  const auto work = asio::make_work_guard(m_ioService);
  TickSchedule ticks(Clock::now());
  m_droppedReported = 0;
  m_droppedReportedAt = Clock::time_point();
  Clock::time_point nextFrame = Clock::now();
  while (!m_stopping) {
    m_ioService.poll();
    takeNextPage();
    if (m_stopping)
      break;
    if (!m_currentPage) {
      waitUntil(Clock::now() + TickSchedule::Period);
      continue;
    }
    if (!runDueTicks(ticks))
      break;
    const Clock::time_point now = Clock::now();
    if (now >= nextFrame) {
      nextFrame = now + m_frameInterval;
      const float progress = ticks.progress(now);
      m_faults.run("frame", [&] { m_currentPage->frame(progress); });
    } else {
      waitUntil(std::min(ticks.next(), nextFrame));
    }
  }
}

// The ticks due when the turn began: those that fall due while they run
// wait for the next turn, after a frame.
bool Game::runDueTicks(TickSchedule& ticks) {
  const Clock::time_point now = Clock::now();
  while (ticks.isDue(now)) {
    m_tickDue = ticks.start(now);
    m_faults.run("tick", [&] { m_currentPage->tick(); });
    if (m_stopping)
      return false;
  }
  reportDroppedTicks(ticks, now);
  return true;
}

void Game::reportDroppedTicks(const TickSchedule& ticks, Clock::time_point now) {
  if (ticks.dropped() == m_droppedReported || now - m_droppedReportedAt < std::chrono::seconds(1))
    return;
  std::cout << "frames too slow: dropped " << ticks.dropped() - m_droppedReported
            << " ticks since the last report" << std::endl;
  m_droppedReported = ticks.dropped();
  m_droppedReportedAt = now;
}

void Game::stop() {
  m_stopping = true;
  m_ioService.stop();
}

void Game::takeNextPage() {
  if (m_nextPage) {
    m_currentPage = m_nextPage;
    m_nextPage = nullptr;
  }
}

void Game::waitUntil(Clock::time_point deadline) { m_ioService.run_one_until(deadline); }
