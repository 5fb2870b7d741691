#pragma once
// The windowed frame loop, driven by the desktop backend (engine/desktop), which the
// game opens as a module only here: the window at the engine's screen size, the mouse
// or touch screen (or the replay) as the pointer, --frames and --screenshot.
#include "app/run_session.h"

namespace app {

// Returns the exit status: 2 when the screenshot cannot be written, 1 when the backend's
// module cannot be opened or no window can be opened.
int RunWindowed(engine::Engine& engine, RunSession& session);

}  // namespace app
