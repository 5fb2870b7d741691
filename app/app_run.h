#pragma once
// The boot order of the executable: replay, engine, preferences, seed, first scene,
// frames, then the recorded replay and the run report.
#include "app/options.h"

namespace app {

// Returns the exit status. Outside data that cannot be used raises UsageError,
// ReplayError, ReportError, engine::DataError or engine::PrefsError.
int RunApp(const Options& options);

}  // namespace app
