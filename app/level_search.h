#pragma once
// The search for a winning stroke schedule of the level a booted engine shows. Strokes
// of a few lengths may start every half second; each choice is tried in a forked copy
// of the running game, so a branch starts from the exact state it branches from. Fewer
// strokes are tried before more, a branch ends as soon as its attempt is lost, and a
// state already met with as few strokes is not searched again. The copies that draw a
// round's last stroke fly side by side over the cores given; the schedules found are the
// first win, and the first win with every star, in the search's order whatever their
// timing. Linux only: it forks.
#include <vector>

#include "app/replay_file.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/screen_rect.h"

namespace app {

struct ScheduledStroke {
  long frame = 0;       // the frame the finger goes down
  float length = 0.0f;  // canvas units
};

struct FoundSchedule {
  bool found = false;
  std::vector<ScheduledStroke> strokes;
  long winFrame = 0;
  long copies = 0;  // game copies made up to the win in the search's order, or in all
};

struct LevelSearchResult {
  FoundSchedule win;         // the first win
  FoundSchedule threeStars;  // the first win that earns every star
};

struct LevelSearchLimits {
  int maxStrokes = 6;
  long maxCopies = 30000;  // per level, so that the search ends the same way on every machine
  // After a first win without every star, the copies the search for one may make more
  // (within maxCopies), so that a level without such a win costs little beyond its win.
  long maxThreeStarCopies = 3000;
  // An attempt not decided after 90 s of flight counts as lost.
  long maxFlightFrames = 90L * engine::Time::kSteadyFrameRate;
  int parallelCopies = 1;  // copies drawing a last stroke that may fly at once
};

// The stroke lengths tried, in canvas units: level flight first, then gentle and
// steeper dives and climbs; the steepest climb stalls a flight but lifts a landing.
const std::vector<float>& SearchedStrokeLengths();

// Searches from the engine's current frame, which must lie before the level's first
// stroke, until a win earns every star or the limits are reached: the first win is
// then known too, since it ranks no later. The engine is left in the state it was in. Throws std::system_error when the
// game cannot be forked, so that a search cut short is never taken for a level that
// cannot be won.
LevelSearchResult SearchLevel(engine::Engine& engine, const LevelSearchLimits& limits = {});

// The pointer entries that draw a stroke of length canvas units on the pad, from the
// bottom-left corner along the bottom, up the right edge and back along the top (one
// point a frame), and lift the finger; the first entry is at frame.
std::vector<PointerEntry> StrokeEntries(const engine::ScreenRect& pad, float unitsPerPixel, long frame, float length);

}  // namespace app
