#pragma once
// The boot order of the executable: replay, engine, preferences, seed, sound file,
// first scene, frames, then the sound file, the recorded replay and the run report.
#include <functional>
#include <memory>

#include "app/exit_status.h"
#include "app/options.h"
#include "app/run_session.h"
#include "engine/audio/wav_file_sink.h"
#include "engine/core/engine.h"

namespace app {

// One run from boot to what it leaves behind. The frames in between belong to a
// driver: headless, a desktop window, or the browser's frame loop.
class AppRun {
 public:
  // Reads the replay, makes the engine, opens the store (an unusable one stops the run
  // before anything plays), seeds, opens the sound file and boots the first scene.
  // Outside data that cannot be used raises UsageError, ReplayError, engine::DataError,
  // engine::PrefsError or engine::AudioFileError. options must outlive the run;
  // prefsCommitted hears of every change the store took.
  explicit AppRun(const Options& options, std::function<void()> prefsCommitted = {});

  engine::Engine& Engine() { return *m_engine; }
  RunSession& Session() { return m_session; }

  // After the frames: finishes the sound file, writes the recorded replay and the run
  // report. Returns the exit status: 0, or EXIT_NOT_SAVED. Raises ReportError and
  // engine::AudioFileError.
  int Finish();

 private:
  RunSession m_session;
  ScreenSize m_screen;
  std::unique_ptr<engine::Engine> m_engine;
  std::shared_ptr<engine::WavFileSink> m_soundFile;
};

// Boots, runs the frames the options ask for and finishes. Returns the exit status;
// raises what AppRun raises.
int RunApp(const Options& options);

}  // namespace app
