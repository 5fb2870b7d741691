#include "app/windowed_run.h"

#include <iostream>

namespace app {

// The desktop backend plugs in here: open the window at session.options.screen, then per
// frame poll the mouse or touch into engine.device, call session.BeforeFrame(engine),
// engine.Frame(real seconds), present, pace to the target frame rate, count
// session.framesRun and stop after session.options.frames; write --screenshot from the
// last frame.
int RunWindowed(engine::Engine&, RunSession&) {
  std::cerr << "wingline: the window loop is not part of this build yet; run with --headless --frames N\n";
  return 2;
}

}  // namespace app
