#pragma once
// Replay files: the pointer of a run by frame, as JSON
//   {"version": 1, "screen": [540, 960], "screens": [[frame, width, height], ...],
//    "focus": [[frame, focused], ...], "submit": [frame, ...],
//    "pointer": [[frame, x, y, held], ...], "back": [frame, ...]}
// Each pointer entry sets the pointer (screen pixels, origin bottom-left; held 0 or 1)
// from its frame on. "screen" is the size the run starts with; each entry of the
// optional "screens" sets the screen size from its frame on (a window resized during the
// run). Each entry of the optional "focus", [[frame, focused], ...] with focused 0 or 1,
// sets whether the application has the focus from its frame on (it starts with it).
// The optional "submit", [frame, ...], lists the frames for which the submit key
// (Space or Enter) was pressed, and each frame of the optional "back" presses the
// back key (Escape) for that frame.
// Frames never decrease within a list.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/input.h"

namespace app {

// A replay file that cannot be read or written; the message names the file and the fault.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PointerEntry {
  long frame = 0;
  float x = 0.0f;
  float y = 0.0f;
  bool held = false;
  bool operator==(const PointerEntry&) const = default;
};

struct ScreenEntry {
  long frame = 0;
  int width = engine::DEFAULT_SCREEN_WIDTH;
  int height = engine::DEFAULT_SCREEN_HEIGHT;
  bool operator==(const ScreenEntry&) const = default;
};

struct FocusEntry {
  long frame = 0;
  bool focused = true;
  bool operator==(const FocusEntry&) const = default;
};

struct Replay {
  int screenWidth = engine::DEFAULT_SCREEN_WIDTH;
  int screenHeight = engine::DEFAULT_SCREEN_HEIGHT;
  std::vector<PointerEntry> pointer;
  std::vector<ScreenEntry> screens;
  std::vector<FocusEntry> focus;
  std::vector<long> submit;
  std::vector<long> back;
  bool operator==(const Replay&) const = default;
};

// Larger files are refused before they are read: an hour of changes every frame
// takes a few megabytes.
inline constexpr std::uintmax_t MAX_REPLAY_BYTES = 64u << 20;

// The frame of the replay's last pointer, screen, focus or submit entry; 0 for a replay
// without any.
long LastFrame(const Replay& replay);

// Parses and checks a replay document; fileName prefixes every message.
Replay ParseReplay(const std::string& text, const std::string& fileName);
Replay ReadReplayFile(const std::filesystem::path& file);
void WriteReplayFile(const std::filesystem::path& file, const Replay& replay);

}  // namespace app
