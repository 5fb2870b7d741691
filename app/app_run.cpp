/*
 * Turns the options into one run: the constructor prepares the session and the engine and boots, a
 * frame loop outside AppRun advances the session, and Finish writes the outputs asked for. The
 * screen is settled first because the recorder and the engine both take its size. The level
 * preference, the seed and the sound sink are set before Boot, so they already hold while the
 * first scene comes up.
 */
#include "app/app_run.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/assets_location.h"
#include "app/headless_run.h"
#include "app/run_report.h"
#include "app/windowed_run.h"
#include "engine/audio/audio_system.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/flight/run_report.h"
#include "game/flow/progress_keys.h"

namespace app {

namespace {

// Rounds instead of truncating, so a quotient just under a whole number loses no frame: 2 s at
// 1/60 s gives 120, not 119.
long ReplayTailFrames() { return std::lround(REPLAY_TAIL_SECONDS / engine::Time::kSteadyFrameSeconds); }

// The replay's screen is the run's screen unless --screen says otherwise; a replay
// played on another screen size would put its pointer in the wrong places.
ScreenSize ChooseScreen(const Options& options, const Replay* replay) {
  if (!replay) return options.screen.value_or(DEFAULT_SCREEN);
  const ScreenSize recorded{replay->screenWidth, replay->screenHeight};
  // A --screen equal to the recorded size passes; only a different one is refused.
  if (options.screen && *options.screen != recorded)
    throw UsageError("--screen " + std::to_string(options.screen->width) + "x" +
                     std::to_string(options.screen->height) + " differs from the screen of replay " +
                     options.replay->string() + " (" + std::to_string(recorded.width) + "x" +
                     std::to_string(recorded.height) + ")");
  return recorded;
}

}  // namespace

AppRun::AppRun(const Options& options, std::function<void()> prefsCommitted) : m_session(options) {
  m_session.frames = options.frames;
  std::optional<Replay> replay;
  if (options.replay) {
    replay = ReadReplayFile(*options.replay);
    m_session.replay.emplace(*replay);
    // An explicit frame count wins over the replay's length. MAX_FRAME caps the sum, so a replay
    // ending near it gets a shorter tail.
    if (!m_session.frames) m_session.frames = std::min(LastFrame(*replay) + ReplayTailFrames(), MAX_FRAME);
  }
  m_screen = ChooseScreen(options, replay ? &*replay : nullptr);
  if (options.record) m_session.recorder.emplace(m_screen.width, m_screen.height);

  engine::EngineConfig config;
  config.assetsDir = AssetsDir(options.assets);
  if (options.prefs) config.prefsPath = *options.prefs;
  config.screenWidth = m_screen.width;
  config.screenHeight = m_screen.height;
  config.prefsCommitted = std::move(prefsCommitted);
  m_engine = std::make_unique<engine::Engine>(config);
  // Opened now so that an unusable store stops the run before anything plays.
  engine::PrefsStore& prefs = m_engine->GetPrefs();
  if (options.level) prefs.SetInt(LEVEL_KEY, *options.level);
  if (options.seed) engine::Random::InitState(*options.seed);
  if (options.audioOut) {
    // Kept as a member too, so that Finish can complete the file after the last frame.
    m_soundFile = std::make_shared<engine::WavFileSink>(*options.audioOut);
    m_engine->GetSystem<engine::AudioSystem>()->AddSink(m_soundFile);
  }
  m_engine->Boot();
}

int AppRun::Finish() {
  const Options& options = m_session.options;
  if (m_soundFile) m_soundFile->Finish();
  if (m_session.recorder)
    WriteReplayFile(*options.record,
                    {m_screen.width, m_screen.height, m_session.recorder->Entries(), m_session.recorder->Screens(),
                     m_session.recorder->Focus(), m_session.recorder->Submit(), m_session.recorder->Back()});
  if (options.report) WriteRunReport(*options.report, RunReport::Build(m_session.framesRun));
  // Asked after the outputs are written, so a failed save changes the status without costing the
  // recording or the report.
  return m_engine->GetPrefs().FailedWrites() > 0 ? EXIT_NOT_SAVED : 0;
}

int RunApp(const Options& options) {
  AppRun run(options);
  if (options.headless) {
    // The frame count must be set by now, from the options or from the replay's length.
    RunHeadless(run.Engine(), run.Session(), *run.Session().frames);
  } else if (const int status = RunWindowed(run.Engine(), run.Session()); status != 0) {
    // A non-zero status skips Finish, so no replay or report is written.
    return status;
  }
  return run.Finish();
}

}  // namespace app
