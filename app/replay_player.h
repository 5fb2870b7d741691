#pragma once
// Plays a replay's pointer, screen and focus changes and its submit and back key
// presses into the engine's device, frame by frame.
#include <cstddef>
#include <vector>

#include "app/replay_file.h"
#include "engine/core/input.h"

namespace app {

class ReplayPlayer {
 public:
  explicit ReplayPlayer(const Replay& replay)
      : _entries(replay.pointer),
        _screens(replay.screens),
        _focus(replay.focus),
        _submit(replay.submit),
        _back(replay.back) {}
  // Applies every entry due by frame (the last one of a frame wins); frames only go forward.
  void Feed(long frame, engine::Device& device);

 private:
  std::vector<PointerEntry> _entries;
  std::vector<ScreenEntry> _screens;
  std::vector<FocusEntry> _focus;
  std::vector<long> _submit;
  std::vector<long> _back;
  std::size_t m_nextBack = 0;
  std::size_t m_next = 0;
  std::size_t m_nextScreen = 0;
  std::size_t m_nextFocus = 0;
  std::size_t m_nextSubmit = 0;
};

}  // namespace app
