#pragma once
// Plays a replay's pointer into the engine's device, frame by frame.
#include <cstddef>
#include <vector>

#include "app/replay_file.h"
#include "engine/core/input.h"

namespace app {

class ReplayPlayer {
 public:
  explicit ReplayPlayer(std::vector<PointerEntry> entries) : _entries(std::move(entries)) {}
  // Applies every entry due by frame (the last one of a frame wins); frames only go forward.
  void Feed(long frame, engine::Device& device);

 private:
  std::vector<PointerEntry> _entries;
  std::size_t m_next = 0;
};

}  // namespace app
