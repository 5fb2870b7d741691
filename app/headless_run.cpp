#include "app/headless_run.h"

namespace app {

void RunHeadless(engine::Engine& engine, RunSession& session, long frames) {
  constexpr double FRAME_SECONDS = 1.0 / 60.0;
  for (long i = 0; i < frames; ++i) {
    session.BeforeFrame(engine);
    engine.Frame(FRAME_SECONDS);
    ++session.framesRun;
  }
}

}  // namespace app
