#pragma once
// The windowed frame loop, driven by the desktop backend (engine/desktop): the window
// at the engine's screen size, the mouse or touch screen (or the replay) as the
// pointer, --frames and --screenshot. Natively the game opens the backend as a module,
// only here; the browser build links it in and hands the loop to the browser.
#include <functional>

#include "app/run_session.h"

namespace app {

// Returns the exit status: 2 when the screenshot cannot be written or there is no display
// to open a window on, 1 when the backend's module or no window can be opened.
int RunWindowed(engine::Engine& engine, RunSession& session);

#ifdef __EMSCRIPTEN__
// Starts the loop in the browser and returns at once; ended gets the exit status
// RunWindowed would have returned (what the game threw during a frame already
// reported, as ReportFailure does), once the loop stopped (a scripted run's last
// frame) or could not start. ended must not throw.
void StartWindowed(engine::Engine& engine, RunSession& session, std::function<void(int status)> ended);
#endif

}  // namespace app
