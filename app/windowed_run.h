#pragma once
// The windowed frame loop, driven by the desktop backend (engine/desktop).
#include "app/run_session.h"

namespace app {

// Returns the exit status.
int RunWindowed(engine::Engine& engine, RunSession& session);

}  // namespace app
