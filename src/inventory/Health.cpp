/*
 * Holds the last health and food the server sent, and the time of the last loss, which drives a
 * hurt flash that fades to nothing over FlashTime. The first update after a reset records no hurt,
 * since there was no earlier value to compare with.
 */
#include "inventory/Health.h"

#include <algorithm>

void Health::update(int health, int food, Clock::time_point now) {
  if (m_known && health < m_health)
    m_hurtAt = now;
  m_known = true;
  m_health = health;
  m_food = food;
}

void Health::reset() { *this = Health(); }

void Health::respawn() {
  if (!dead())
    return;
  m_health = Full;
  m_hurtAt.reset();
}

// Points beyond the bar's ends draw as a full or an empty bar.
Health::Fill Health::fill(int points, int index) {
  // Example: 5 points at index 2 leave 1, which is Half; index 3 leaves -1, which is Empty.
  const int left = std::clamp(points, 0, Full) - 2 * index;
  if (left >= 2)
    return Fill::Full;
  return left == 1 ? Fill::Half : Fill::Empty;
}

float Health::flash(Clock::time_point now) const {
  if (!m_hurtAt || now < *m_hurtAt)
    return 0;
  const auto elapsed = now - *m_hurtAt;
  if (elapsed >= FlashTime)
    return 0;
  return 1.0f - std::chrono::duration<float>(elapsed) / std::chrono::duration<float>(FlashTime);
}
