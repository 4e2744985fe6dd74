/*
 * Counts dig ticks on the aimed block and reports when a dig starts and when it finishes; each
 * call to tick with the button held counts one tick. progress reads the count for drawing.
 */
#include "player/Digging.h"

#include <algorithm>

#include "blocks/BlockTable.h"

std::vector<Digging::Event> Digging::tick(bool held, const std::optional<AimedBlock>& aimed,
                                          std::uint8_t blockType, bool creative) {
  std::vector<Event> events;
  if (!held || !aimed) {
    stop();
    return events;
  }
  // Another face of the same block goes on with its dig.
  if (m_target && m_target->block != aimed->block)
    stop();
  if (!m_target) {
    const BlockRow& block = blockRow(blockType);
    m_target = aimed;
    m_ticks = 0;
    m_needed = block.digTicks;
    m_unbreakable = block.unbreakable && !creative;
    m_finished = false;
    events.push_back({Event::Kind::Started, *aimed});
    if (creative)
      m_needed = 0;
  } else if (!m_finished) {
    // Example: with digTicks 3, the count is 0 at Started and the third call after it finishes.
    ++m_ticks;
  }
  // Finished comes once: holding on sends nothing more until the button lets go or the block
  // changes.
  if (!m_finished && !m_unbreakable && m_ticks >= m_needed) {
    m_finished = true;
    events.push_back({Event::Kind::Finished, *m_target});
  }
  return events;
}

std::optional<float> Digging::progress() const {
  if (!m_target)
    return std::nullopt;
  if (m_unbreakable)
    return 0.0f;
  // A finished or instant dig draws as full.
  if (m_needed == 0 || m_finished)
    return 1.0f;
  return std::min(1.0f, float(m_ticks) / float(m_needed));
}
