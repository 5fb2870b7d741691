/*
 * Feeds before sampling, so recording during a replay captures the replayed pointer and screen
 * size.
 */
#include "app/run_session.h"

namespace app {

void RunSession::BeforeFrame(engine::Engine& engine) {
  const long frame = engine.clock.frameCount;
  if (replay) replay->Feed(frame, engine.device);
  if (recorder) recorder->Sample(frame, engine.device);
}

}  // namespace app
