/*
 * Turns the parsed options into one run of the game. The replay is read before the engine exists
 * because its screen size goes into the engine's configuration, and a recorder gets that same
 * size. One RunSession carries replay, recorder and frame count through the chosen loop, and the
 * output files are written from it afterwards.
 */
#include "app/app_run.h"

#include <nlohmann/json.hpp>

#include "app/assets_location.h"
#include "app/headless_run.h"
#include "app/run_report.h"
#include "app/windowed_run.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/wav_file_sink.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "game/flight/run_report.h"

namespace app {

namespace {

// The replay's screen is the run's screen unless --screen says otherwise; a replay
// played on another screen size would put its pointer in the wrong places.
ScreenSize ChooseScreen(const Options& options, const Replay* replay) {
  if (!replay) return options.screen.value_or(ScreenSize{540, 960});
  const ScreenSize recorded{replay->screenWidth, replay->screenHeight};
  // Naming the recorded size again is accepted: with a 540x960 replay, --screen 540x960 passes and
  // 720x1280 throws.
  if (options.screen && *options.screen != recorded)
    throw UsageError("--screen " + std::to_string(options.screen->width) + "x" +
                     std::to_string(options.screen->height) + " differs from the screen of replay " +
                     options.replay->string() + " (" + std::to_string(recorded.width) + "x" +
                     std::to_string(recorded.height) + ")");
  return recorded;
}

}  // namespace

int RunApp(const Options& options) {
  RunSession session(options);
  std::optional<Replay> replay;
  if (options.replay) {
    replay = ReadReplayFile(*options.replay);
    session.replay.emplace(*replay);
  }
  const ScreenSize screen = ChooseScreen(options, replay ? &*replay : nullptr);
  if (options.record) session.recorder.emplace(screen.width, screen.height);

  engine::EngineConfig config;
  config.assetsDir = options.assets.value_or(DefaultAssetsDir());
  if (options.prefs) config.prefsPath = *options.prefs;
  config.screenWidth = screen.width;
  config.screenHeight = screen.height;
  engine::Engine engine(config);
  // Opened now so that an unusable store stops the run before anything plays.
  engine.GetPrefs();
  // Seeded before Boot, so random numbers drawn while booting follow the seed too.
  if (options.seed) engine::Random::InitState(*options.seed);
  std::shared_ptr<engine::WavFileSink> soundFile;
  if (options.audioOut) {
    soundFile = std::make_shared<engine::WavFileSink>(*options.audioOut);
    engine.GetSystem<engine::AudioSystem>()->AddSink(soundFile);
  }
  engine.Boot();

  int status = 0;
  // ParseOptions refuses --headless without --frames for an ordinary run, so frames holds a value
  // here.
  if (options.headless)
    RunHeadless(engine, session, *options.frames);
  else
    status = RunWindowed(engine, session);
  // A failed windowed run returns its own status and leaves the sound unfinished, the replay and
  // the report unwritten.
  if (status != 0) return status;
  if (soundFile) soundFile->Finish();

  if (session.recorder)
    WriteReplayFile(*options.record,
                    {screen.width, screen.height, session.recorder->Entries(), session.recorder->Screens()});
  if (options.report) WriteRunReport(*options.report, RunReport::Build(session.framesRun));
  // Asked last, so the files above are written even when saving preferences failed.
  return engine.GetPrefs().FailedWrites() > 0 ? EXIT_NOT_SAVED : 0;
}

}  // namespace app
