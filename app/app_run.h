#pragma once
// The boot order of the executable: replay, engine, preferences, seed, sound file,
// first scene, frames, then the sound file, the recorded replay and the run report.
#include "app/options.h"

namespace app {

// Returns the exit status. Outside data that cannot be used raises UsageError,
// ReplayError, ReportError, engine::DataError, engine::PrefsError or engine::AudioFileError.
int RunApp(const Options& options);

}  // namespace app
