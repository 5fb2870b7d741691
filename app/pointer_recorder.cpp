/*
 * Compares each frame's device state with the last stored entry, separately for screen and
 * pointer, so a resize alone adds no pointer entry.
 */
#include "app/pointer_recorder.h"

namespace app {

void PointerRecorder::Sample(long frame, const engine::Device& device) {
  if (device.width != m_lastScreen.width || device.height != m_lastScreen.height) {
    m_lastScreen = {frame, device.width, device.height};
    m_screens.push_back(m_lastScreen);
  }
  const PointerEntry now{frame, device.pointer.x, device.pointer.y, device.held};
  if (now.x == m_last.x && now.y == m_last.y && now.held == m_last.held) return;
  m_entries.push_back(now);
  m_last = now;
}

}  // namespace app
