/*
 * Boots an engine on a throwaway preferences file so that a benchmark can play one chosen level. A
 * level name goes through LevelIndex to the number that BootedGame stores as a preference, and
 * Frames then advances the booted engine.
 */
#include "bench/support/booted_game.h"

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "game/flow/game_manager.h"
#include "game/flow/progress_keys.h"

namespace bench_support {

namespace {

std::filesystem::path PrefsFile() {
  return std::filesystem::temp_directory_path() / ("wingline-bench-prefs-" + std::to_string(getpid()) + ".sqlite");
}

}  // namespace

BootedGame::BootedGame(int level) {
  std::filesystem::remove(PrefsFile());
  engine::EngineConfig config;
  config.prefsPath = PrefsFile();
  m_engine = std::make_unique<engine::Engine>(config);
  // Stored before Boot, so that start-up already finds the level in the preferences.
  m_engine->GetPrefs().SetInt(LEVEL_KEY, level);
  m_engine->Boot();
}

BootedGame::~BootedGame() {
  // The engine goes first, so that it no longer uses the file being deleted.
  m_engine.reset();
  std::filesystem::remove(PrefsFile());
}

void BootedGame::Frames(int count) {
  for (int i = 0; i < count; ++i) m_engine->Frame(engine::Time::kSteadyFrameSeconds);
}

const std::vector<std::string>& LevelNames() {
  static const std::vector<std::string> names = [] {
    // Boots a game of its own on the first call, so make that call before another BootedGame
    // exists.
    BootedGame game(0);
    std::vector<std::string> found;
    const GameManager& manager = *GameManager::Instance();
    for (std::size_t level = 0; level < manager.Levels().size(); ++level)
      found.push_back(manager.LevelName(static_cast<int>(level)));
    return found;
  }();
  return names;
}

int LevelIndex(const std::string& name) {
  const auto& names = LevelNames();
  const auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) throw std::runtime_error("the game scene has no level named " + name);
  return static_cast<int>(found - names.begin());
}

}  // namespace bench_support
