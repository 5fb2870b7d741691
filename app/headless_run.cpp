/*
 * Plays the session's frames back to back at a fixed step, ending early when the device requests
 * quitting.
 */
#include "app/headless_run.h"

#include "engine/core/time.h"

namespace app {

void RunHeadless(engine::Engine& engine, RunSession& session, long frames) {
  for (long i = 0; i < frames && !engine.device.quitRequested; ++i) {
    session.BeforeFrame(engine);
    engine.Frame(engine::Time::kSteadyFrameSeconds);
    ++session.framesRun;
  }
}

}  // namespace app
