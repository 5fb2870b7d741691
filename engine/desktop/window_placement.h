#pragma once
// Where the game's window was and how large, kept in the preferences store from one
// run to the next under WindowX, WindowY, WindowWidth and WindowHeight.
#include <optional>
#include <vector>

#include "engine/core/prefs.h"

namespace engine::desktop {

// A rectangle in the desktop's points: a window's place and size, or a display's bounds.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowPlacement&) const = default;
};

// The smallest and largest side a kept window may have, and how much of it, across and
// down, must lie on one display.
inline constexpr int MIN_WINDOW_SIDE = 120;
inline constexpr int MAX_WINDOW_SIDE = 16384;
inline constexpr int MIN_VISIBLE = 64;

// The placement the store keeps, when all four values are there, the size is one a
// window may have and MIN_VISIBLE points of the window, across and down, lie on one
// of the displays; anything else is ignored, with a warning when values were there.
std::optional<WindowPlacement> StoredPlacement(PrefsStore& store, const std::vector<WindowPlacement>& displays);

// Keeps placement in the store, all four values in one change.
void StorePlacement(PrefsStore& store, const WindowPlacement& placement);

}  // namespace engine::desktop
