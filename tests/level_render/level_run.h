#pragma once
// A level of the game scene in an engine of its own, stepped frame by frame by its
// replay's pointer, and the pixels of a frame read back from the window.
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "desktop/window_fixture.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/desktop/screenshot.h"

namespace level_render {

using Rgb = desktop_testing::Pixel;

inline Rgb At(const engine::desktop::Picture& p, int x, int y) {
  // Rows from the top; y from the bottom like screen pixels.
  const std::size_t i = (static_cast<std::size_t>(p.height - 1 - y) * p.width + x) * 4;
  return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

// The level's engine on the game scene, stepped by its replay's pointer.
class LevelRun {
 public:
  LevelRun(int level, const std::filesystem::path& replay) {
    std::ifstream in(replay);
    m_pointer = nlohmann::json::parse(in).at("pointer");
    engine::EngineConfig config;
    config.prefsPath = m_prefs;
    m_engine = std::make_unique<engine::Engine>(config);
    m_engine->GetPrefs().SetInt("Level", level);
    m_engine->Boot();
  }
  ~LevelRun() {
    m_engine.reset();
    std::filesystem::remove(m_prefs);
  }
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;
  // Runs the frame numbered frame (from 0), the frames run one after another.
  void Frame(long frame) {
    for (; m_next < m_pointer.size() && m_pointer[m_next].at(0).get<long>() <= frame; ++m_next) {
      const auto& entry = m_pointer[m_next];
      m_engine->device.SetPointer({entry.at(1).get<float>(), entry.at(2).get<float>()}, entry.at(3).get<int>() != 0);
    }
    m_engine->Frame(1.0 / 60.0);
  }
  engine::Engine& Engine() { return *m_engine; }

 private:
  const std::filesystem::path m_prefs =
      std::filesystem::temp_directory_path() / ("wingline-level-frames-" + std::to_string(getpid()) + ".sqlite");
  nlohmann::json m_pointer;
  std::size_t m_next = 0;
  std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace level_render
