#pragma once
// Records the pointer the engine saw, frame by frame, as replay entries: an entry only
// where the pointer changed, starting from the device's resting state (0, 0, up).
#include <vector>

#include "app/replay_file.h"
#include "engine/core/input.h"

namespace app {

class PointerRecorder {
 public:
  // Call once per frame, after the pointer was fed and before the frame runs.
  void Sample(long frame, const engine::Device& device);
  const std::vector<PointerEntry>& Entries() const { return m_entries; }

 private:
  std::vector<PointerEntry> m_entries;
  PointerEntry m_last;
};

}  // namespace app
