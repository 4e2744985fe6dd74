/*
 * Schedules fixed-period ticks and reports how far the present moment is into the current period.
 */
#include "core/TickSchedule.h"

#include <algorithm>

TickSchedule::Clock::time_point TickSchedule::start(Clock::time_point now) {
  // When ticks have fallen MaxCatchUp periods or more behind, the due ticks beyond MaxCatchUp are
  // skipped and counted in m_dropped.
  if (now >= m_next + MaxCatchUp * Period) {
    const auto due = (now - m_next) / Period + 1;
    const auto dropped = due - MaxCatchUp;
    m_next += dropped * Period;
    m_dropped += std::uint64_t(dropped);
  }
  m_last = m_next;
  m_started = true;
  m_next += Period;
  return m_last;
}

float TickSchedule::progress(Clock::time_point now) const {
  if (!m_started)
    return 1;
  const double share = std::chrono::duration<double>(now - m_last) / Period;
  return float(std::clamp(share, 0.0, 1.0));
}
