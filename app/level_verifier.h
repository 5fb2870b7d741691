#pragma once
// wingline --verify-levels: searches a winning stroke schedule for every level of the
// game scene, several levels at a time in child processes, confirms each schedule by
// replaying it in a fresh game, writes it as a replay file and reports per level.
#include "app/exit_status.h"
#include "app/options.h"

namespace app {

// Returns the exit status: 0 when every level was won, EXIT_NOT_WINNABLE when one was
// not. A scene that cannot be used raises engine::DataError; a report folder that
// cannot be made raises ReportError before the search.
int VerifyLevels(const Options& options);

}  // namespace app
