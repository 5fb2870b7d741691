#pragma once
// Records the pointer, the screen size, the focus and the submit and back keys the
// engine saw, frame by frame, as replay entries: an entry only where one changed, the
// pointer starting from the device's resting state (0, 0, up), the screen from the size
// the run started with and the focus from having it. A press or release that came and
// went between two frames is kept as entries of the same frame, so that the replay goes
// down and up in that frame as the run did.
#include <vector>

#include "app/replay_file.h"
#include "engine/core/input.h"

namespace app {

class PointerRecorder {
 public:
  PointerRecorder(int screenWidth, int screenHeight) : m_lastScreen{0, screenWidth, screenHeight} {}
  // Call once per frame, after the pointer was fed and before the frame runs.
  void Sample(long frame, const engine::Device& device);
  const std::vector<PointerEntry>& Entries() const { return m_entries; }
  const std::vector<ScreenEntry>& Screens() const { return m_screens; }
  const std::vector<FocusEntry>& Focus() const { return m_focus; }
  const std::vector<long>& Submit() const { return m_submit; }
  const std::vector<long>& Back() const { return m_back; }

 private:
  void Add(const PointerEntry& entry);

  std::vector<PointerEntry> m_entries;
  PointerEntry m_last;
  std::vector<ScreenEntry> m_screens;
  ScreenEntry m_lastScreen;
  std::vector<FocusEntry> m_focus;
  bool m_lastFocused = true;
  std::vector<long> m_submit;
  std::vector<long> m_back;
};

}  // namespace app
