#pragma once
// The game's levels played from their winning replays on any screen shape, for tests
// of what the window draws: the level list, each level's replay, a run of the real
// engine stepped frame by frame by the replay's pointer, moved onto that screen's pad,
// and the pixels of a frame read back from the window.
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "desktop/window_fixture.h"
#include "engine/core/engine.h"
#include "engine/desktop/screenshot.h"
#include "engine/ui/screen_rect.h"

namespace level_render {

using Rgb = desktop_testing::Pixel;

inline Rgb At(const engine::desktop::Picture& p, int x, int y) {
  // Rows from the top; y from the bottom like screen pixels.
  const std::size_t i = (static_cast<std::size_t>(p.height - 1 - y) * p.width + x) * 4;
  return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

// A level of the game's list and the replay that wins it (levelNN-NAME.json).
struct LevelReplay {
  int index = 0;
  std::string name;  // the template's file name: "Flight"
  std::filesystem::path replay;
  // "level01-Flight": how tests name the level in their messages.
  std::string Label() const;
};

// Every level of the game scene's list, in order.
std::vector<LevelReplay> LevelReplays();

// Where the drawing pad lies on a screen and how many canvas units a pixel is there.
struct PadLayout {
  engine::ScreenRect pad;
  float unitsPerPixel = 1.0f;
  // The game scene's pad on a screen of this size (boots an engine of its own).
  static PadLayout On(glm::ivec2 screen);
};

// One pointer setting of a replay: from this frame on the pointer is here.
struct PointerEntry {
  long frame = 0;
  glm::vec2 position{0.0f};
  bool held = false;
};

// The replay's pointer, recorded on the pad `from`, drawn on the pad `to` instead: every
// stroke keeps its length in canvas units (which sets the flight) and is moved, whole,
// into the pad where it would run over its edge.
std::vector<PointerEntry> MovePointer(const std::vector<PointerEntry>& entries, const PadLayout& from,
                                      const PadLayout& to);

// The level on the game scene with a store of its own, on a screen of the given size.
class LevelRun {
 public:
  // recorded: the pad of the replay's own screen; shown: the pad of this screen.
  LevelRun(const LevelReplay& level, glm::ivec2 screen, const PadLayout& recorded, const PadLayout& shown);
  // On the replay's own screen.
  explicit LevelRun(const LevelReplay& level);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  // Runs the frames (numbered from 0) up to and including this one.
  void RunTo(long frame);
  engine::Engine& Engine() { return *m_engine; }

 private:
  std::filesystem::path m_prefs;
  std::vector<PointerEntry> m_pointer;
  std::unique_ptr<engine::Engine> m_engine;
  long m_next = 0;  // the frame run next
};

// The screen size a replay was recorded on.
glm::ivec2 ReplayScreen(const std::filesystem::path& replay);

}  // namespace level_render
