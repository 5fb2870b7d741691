#include "app/pointer_recorder.h"

namespace app {

void PointerRecorder::Sample(long frame, const engine::Device& device) {
  if (device.width != m_lastScreen.width || device.height != m_lastScreen.height) {
    m_lastScreen = {frame, device.width, device.height};
    m_screens.push_back(m_lastScreen);
  }
  if (device.focused != m_lastFocused) {
    m_lastFocused = device.focused;
    m_focus.push_back({frame, device.focused});
  }
  if (device.submitSinceFrame) m_submit.push_back(frame);
  if (device.backPressedSinceFrame) m_back.push_back(frame);
  // The presses and releases since the last frame, replayed as the fewest changes of
  // the button that end where the device is and include each of them: a tap that came
  // and went is a press and a release, a change that came back and went again is three.
  const bool pressed = device.pressedSinceFrame || (device.held && !m_last.held);
  const bool released = device.releasedSinceFrame || (!device.held && m_last.held);
  const int changes = device.held != m_last.held ? (pressed && released ? 3 : 1) : (pressed || released ? 2 : 0);
  bool held = m_last.held;
  for (int i = 0; i < changes; ++i) {
    held = !held;
    Add({frame, device.pointer.x, device.pointer.y, held});
  }
  Add({frame, device.pointer.x, device.pointer.y, device.held});
}

void PointerRecorder::Add(const PointerEntry& entry) {
  if (entry.x == m_last.x && entry.y == m_last.y && entry.held == m_last.held) return;
  m_entries.push_back(entry);
  m_last = entry;
}

}  // namespace app
