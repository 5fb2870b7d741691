#pragma once
// How forgiving a level is: the share of a fixed grid of one- and two-stroke schedules
// that wins it. The first stroke goes down at the engine's current frame with one of
// GRID_LENGTHS; a schedule then either draws nothing more or draws a second stroke of
// one of GRID_LENGTHS one to GRID_SECONDS whole seconds later: 8 + 8 x 8 x 12 = 776
// schedules. Each is flown in a forked copy of the game. POSIX only: it forks.
#include <array>

#include "engine/core/engine.h"

namespace app {

inline constexpr std::array<float, 8> GRID_LENGTHS = {300, 400, 480, 560, 615, 680, 760, 900};
inline constexpr int GRID_SECONDS = 12;

struct Forgiveness {
  long schedules = 0;
  long wins = 0;
  // Wins whose strokes all went down within the first EARLY_SECONDS of the flight: a
  // level won that way is not a steering level.
  long earlyWins = 0;
  double Share() const { return schedules > 0 ? static_cast<double>(wins) / static_cast<double>(schedules) : 0.0; }
};

inline constexpr int EARLY_SECONDS = 5;

// Flies the grid from the engine's current frame, which must lie before the level's
// first stroke; the engine is left as it was. Throws std::system_error when the game
// cannot be forked.
Forgiveness MeasureForgiveness(engine::Engine& engine, long maxFlightFrames);

}  // namespace app
