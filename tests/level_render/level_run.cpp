/*
 * Finds the game's levels in the scene's JSON and plays one in a real engine, fed with a recorded
 * pointer. LevelReplays supplies the index and the replay file, PadLayout::On measures a pad by
 * booting an engine just for that, and MovePointer carries strokes from one pad to another before
 * the run boots. RunTo then sets the device's pointer ahead of the frame it belongs to. An engine
 * here gets a preferences file of its own, deleted once that engine is gone.
 */
#include "level_render/level_run.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/prefs.h"
#include "game/wing/line_manager.h"

namespace level_render {

namespace {

const std::string LEVEL_LIST = "/m_templateLevels";
// A moved stroke keeps this far inside the pad's edges, in pixels.
constexpr float PAD_INSET = 2.0f;

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  // A file that did not open reads as empty input, so the parse throws instead of returning an
  // empty document.
  return nlohmann::json::parse(in);
}

std::filesystem::path FreshPrefs() {
  // The process id keeps parallel test processes apart, the counter the runs within one process.
  // Only a path is made here, no file.
  static int runs = 0;
  return std::filesystem::temp_directory_path() /
         ("wingline-level-run-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".sqlite");
}

std::unique_ptr<engine::Engine> Boot(glm::ivec2 screen, const std::filesystem::path& prefs, int level) {
  engine::EngineConfig config;
  config.prefsPath = prefs;
  config.screenWidth = screen.x;
  config.screenHeight = screen.y;
  auto engine = std::make_unique<engine::Engine>(config);
  // Stored before Boot, so that start-up already finds the level to play.
  engine->GetPrefs().SetInt("Level", level);
  engine->Boot();
  return engine;
}

void RemoveStore(const std::filesystem::path& prefs) {
  // SQLite may leave side files next to the database. Removing one that does not exist is no
  // error.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(prefs.string() + suffix);
}

// Moves the points of one stroke, whole, to inside the pad.
void KeepInside(std::vector<PointerEntry>& stroke, const engine::ScreenRect& pad) {
  if (stroke.empty()) return;
  glm::vec2 low(stroke.front().position), high(low);
  for (const PointerEntry& e : stroke) low = glm::min(low, e.position), high = glm::max(high, e.position);
  const glm::vec2 inner0 = pad.min + PAD_INSET, inner1 = pad.max - PAD_INSET;
  // At most one term is nonzero on an axis where the stroke fits: with a pad from 0 to 100, a
  // stroke from -5 to 30 is moved by 7, to 2 to 37.
  const glm::vec2 shift = glm::max(inner0 - low, glm::vec2(0.0f)) - glm::max(high - inner1, glm::vec2(0.0f));
  for (PointerEntry& e : stroke) e.position += shift;
}

}  // namespace

std::string LevelReplay::Label() const {
  const std::string number = std::to_string(index);
  return "level" + std::string(number.size() < 2 ? "0" : "") + number + "-" + name;
}

std::vector<LevelReplay> LevelReplays() {
  const nlohmann::json scene = ReadJson(std::filesystem::path(WINGLINE_ASSETS_DIR) / "scenes/game.json");
  // The game manager's list of level templates, wherever the scene holds it.
  nlohmann::json list = nlohmann::json::array();
  const nlohmann::json flat = scene.flatten();
  // Flattening yields one path per leaf, such as /a/3/m_templateLevels/0. Cut off behind the
  // list's name, it points to the whole array. Each entry of the list finds the same array again.
  for (const auto& [path, value] : flat.items()) {
    const std::size_t at = path.find(LEVEL_LIST);
    if (at != std::string::npos) list = scene.at(nlohmann::json::json_pointer(path.substr(0, at + LEVEL_LIST.size())));
  }
  std::vector<LevelReplay> levels;
  for (const auto& entry : list) {
    const std::string reference = entry.get<std::string>();
    const std::size_t at = reference.rfind('/');
    LevelReplay level;
    level.index = static_cast<int>(levels.size());
    level.name = at == std::string::npos ? reference : reference.substr(at + 1);
    // Label reads index and name, so both must be set before this line.
    level.replay = std::filesystem::path(WINGLINE_TEST_DATA_DIR) / "app/replays/levels" / (level.Label() + ".json");
    levels.push_back(std::move(level));
  }
  EXPECT_FALSE(levels.empty()) << "the game scene lists no levels";
  return levels;
}

glm::ivec2 ReplayScreen(const std::filesystem::path& replay) {
  const nlohmann::json screen = ReadJson(replay).at("screen");
  return {screen.at(0).get<int>(), screen.at(1).get<int>()};
}

PadLayout PadLayout::On(glm::ivec2 screen) {
  // The inner scope destroys the engine before its store is removed. Without a pad the layout
  // keeps its default values.
  const std::filesystem::path prefs = FreshPrefs();
  PadLayout layout;
  {
    const auto engine = Boot(screen, prefs, 0);
    // The layout is made in the first frame.
    engine->Frame(1.0 / 60.0);
    const LineManager* drawing = LineManager::Instance();
    if (drawing && drawing->Pad()) {
      layout.pad = drawing->Pad()->GetScreenRect();
      layout.unitsPerPixel = drawing->UnitsPerPixel();
    }
  }
  RemoveStore(prefs);
  return layout;
}

std::vector<PointerEntry> MovePointer(const std::vector<PointerEntry>& entries, const PadLayout& from,
                                      const PadLayout& to) {
  // Keeps lengths in canvas units: from 2 units per pixel to 1, the scale is 2, and 10 pixels
  // become 20, which are 20 units on both pads.
  const float scale = from.unitsPerPixel / to.unitsPerPixel;
  std::vector<PointerEntry> moved;
  std::vector<PointerEntry> stroke;
  for (const PointerEntry& e : entries) {
    PointerEntry m = e;
    m.position = to.pad.min + (e.position - from.pad.min) * scale;
    stroke.push_back(m);
    // A stroke ends where the finger lifts.
    if (!e.held) {
      KeepInside(stroke, to.pad);
      moved.insert(moved.end(), stroke.begin(), stroke.end());
      stroke.clear();
    }
  }
  // The recording may end with the finger still down; that last stroke is kept too. If nothing is
  // left over, both lines do nothing.
  KeepInside(stroke, to.pad);
  moved.insert(moved.end(), stroke.begin(), stroke.end());
  return moved;
}

LevelRun::LevelRun(const LevelReplay& level, glm::ivec2 screen, const PadLayout& recorded, const PadLayout& shown)
    : m_prefs(FreshPrefs()) {
  const nlohmann::json replay = ReadJson(level.replay);
  for (const auto& entry : replay.at("pointer"))
    m_pointer.push_back(
        {entry.at(0).get<long>(), {entry.at(1).get<float>(), entry.at(2).get<float>()}, entry.at(3).get<int>() != 0});
  // On the recorded screen the pads are not read, which is why the shorter constructor can pass
  // empty layouts.
  if (screen != ReplayScreen(level.replay)) m_pointer = MovePointer(m_pointer, recorded, shown);
  m_engine = Boot(screen, m_prefs, level.index);
}

LevelRun::LevelRun(const LevelReplay& level) : LevelRun(level, ReplayScreen(level.replay), {}, {}) {}

LevelRun::~LevelRun() {
  // Members are destroyed only after this body, so the engine is ended by hand before its files
  // go.
  m_engine.reset();
  RemoveStore(m_prefs);
}

void LevelRun::RunTo(long frame) {
  // m_next outlives the call: RunTo(3) and then RunTo(5) runs frames 4 and 5, and an earlier frame
  // runs nothing.
  for (; m_next <= frame; ++m_next) {
    for (const PointerEntry& e : m_pointer)
      if (e.frame == m_next) m_engine->device.SetPointer(e.position, e.held);
    m_engine->Frame(1.0 / 60.0);
  }
}

}  // namespace level_render
