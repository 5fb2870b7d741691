#pragma once
// One run of the executable: its options and the scripted pointer around each frame.
#include <optional>

#include "app/options.h"
#include "app/pointer_recorder.h"
#include "app/replay_player.h"
#include "engine/core/engine.h"

namespace app {

struct RunSession {
  explicit RunSession(const Options& options) : options(options) {}

  // Feeds the replay's pointer, when there is one, and records what the frame will see.
  // Call after a backend fed its own input and before Engine::Frame.
  void BeforeFrame(engine::Engine& engine);

  const Options& options;
  // The frames to run: --frames, else a replay's last frame and its tail; none runs
  // until the window closes.
  std::optional<long> frames;
  std::optional<ReplayPlayer> replay;
  std::optional<PointerRecorder> recorder;
  long framesRun = 0;
};

}  // namespace app
