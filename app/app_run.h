#pragma once
// The boot order of the executable: replay, engine, preferences, seed, sound file,
// first scene, frames, then the sound file, the recorded replay and the run report.
#include "app/options.h"

namespace app {

// The run played to its end, but a change of the preferences could not be saved (the
// run report's "saveError" says why).
constexpr int EXIT_NOT_SAVED = 3;

// Returns the exit status. Outside data that cannot be used raises UsageError,
// ReplayError, ReportError, engine::DataError, engine::PrefsError or engine::AudioFileError.
int RunApp(const Options& options);

}  // namespace app
