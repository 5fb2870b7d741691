/*
 * Keeps the window's rectangle as four integers in the preferences store and hands it back only if
 * it can still be used. StoredPlacement collects the values that are there, then checks the size
 * and the overlap with the displays; when it returns nothing, the caller has no placement to
 * restore. StorePlacement writes the same keys, and both rely on their order: x, y, width, height.
 */
#include "engine/desktop/window_placement.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/prefs_change.h"

namespace engine::desktop {

namespace {

constexpr std::array<const char*, 4> KEYS = {"WindowX", "WindowY", "WindowWidth", "WindowHeight"};

bool SideFits(int side) { return side >= MIN_WINDOW_SIDE && side <= MAX_WINDOW_SIDE; }

// How far two spans [a, a + aLength) and [b, b + bLength) overlap, in long arithmetic
// so that stored values near the integer limits cannot overflow.
long Overlap(int a, int aLength, int b, int bLength) {
  // A window at x 1900, 800 wide, on a display from 0 to 1920 gives 1920 - 1900 = 20, less than
  // MIN_VISIBLE. Spans that lie apart give a negative number, which fails the same test.
  const long start = std::max<long>(a, b);
  const long end = std::min<long>(static_cast<long>(a) + aLength, static_cast<long>(b) + bLength);
  return end - start;
}

// One display must pass both ways: 40 points on each of two neighbours do not add up. An empty
// list of displays shows nothing.
bool Shows(const WindowPlacement& window, const std::vector<WindowPlacement>& displays) {
  return std::any_of(displays.begin(), displays.end(), [&](const WindowPlacement& display) {
    return Overlap(window.x, window.width, display.x, display.width) >= MIN_VISIBLE &&
           Overlap(window.y, window.height, display.y, display.height) >= MIN_VISIBLE;
  });
}

}  // namespace

std::optional<WindowPlacement> StoredPlacement(PrefsStore& store, const std::vector<WindowPlacement>& displays) {
  std::array<std::optional<int>, KEYS.size()> values;
  bool any = false;
  for (std::size_t i = 0; i < KEYS.size(); ++i) {
    if (!store.HasKey(KEYS[i])) continue;
    // Set even when the value turns out unusable, so that a damaged entry leads to the warning
    // below, while a store with none of the keys returns silently.
    any = true;
    // A text, or a number no int holds, reads as the default: no window is ever there.
    const int value = store.GetInt(KEYS[i], std::numeric_limits<int>::min());
    if (value != std::numeric_limits<int>::min()) values[i] = value;
  }
  if (!any) return std::nullopt;
  const bool complete = std::all_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); });
  if (complete) {
    const WindowPlacement placement{*values[0], *values[1], *values[2], *values[3]};
    if (SideFits(placement.width) && SideFits(placement.height) && Shows(placement, displays)) return placement;
  }
  std::string stored;
  for (std::size_t i = 0; i < KEYS.size(); ++i)
    stored += std::string(i ? ", " : "") + KEYS[i] + " " + (values[i] ? std::to_string(*values[i]) : "(none)");
  Log::Warning("the kept window placement (" + stored + ") does not fit the displays; the window opens centred");
  return std::nullopt;
}

void StorePlacement(PrefsStore& store, const WindowPlacement& placement) {
  PrefsChange change;
  change.SetInt(KEYS[0], placement.x)
      .SetInt(KEYS[1], placement.y)
      .SetInt(KEYS[2], placement.width)
      .SetInt(KEYS[3], placement.height);
  store.Commit(change);
}

}  // namespace engine::desktop
