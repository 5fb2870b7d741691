#pragma once
// The headless frame loop: a fixed number of frames of exactly 1/60 s each.
#include "app/run_session.h"

namespace app {

void RunHeadless(engine::Engine& engine, RunSession& session, long frames);

}  // namespace app
