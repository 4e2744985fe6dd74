/*
 * Keeps the eye's last two tick positions, so frames between ticks can draw a blend.
 */
#include "player/EyeTrack.h"

void EyeTrack::advance(Vox::Vector3DFloat motion) {
  m_previous = m_current;
  m_current = m_current + motion;
}

Vox::Vector3DFloat EyeTrack::drawnAt(float progress) const {
  return m_previous + (m_current - m_previous) * progress;
}
