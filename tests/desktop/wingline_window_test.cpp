// The wingline executable in a window: screenshots of a stand-in scene and of the
// game's scene, with SDL's offscreen driver and under a virtual X display, and a
// replay played in the window that clicks the start button and draws on the pad.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "desktop/engine_only_scene.h"
#include "desktop/window_fixture.h"
#include "engine/core/prefs.h"
#include "support/run_binary.h"

namespace {

using app_tests::RunResult;
using desktop_testing::Pixel;
using desktop_testing::Png;

// A camera, a red cube in the middle (light enough to read in the sky's light alone, which
// is all the faces towards a camera looking at the low sun get) and a black title across
// the top.
const char* const STAND_IN_SCENE = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "fields": {"backgroundColor": [0.2, 0.4, 0.8, 1]}}]},
  {"name": "Cube", "scale": [2, 2, 2],
   "components": [{"type": "MeshFilter", "fields": {"mesh": "cube"}},
                  {"type": "MeshRenderer", "fields": {"materials": ["Red"]}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}],
   "children": [{"name": "Title", "components": [
     {"type": "UIRect", "fields": {"m_anchorMin": [0, 1], "m_anchorMax": [1, 1], "m_pivot": [0.5, 1],
                                   "m_sizeDelta": [0, 300]}},
     {"type": "Text", "fields": {"m_text": "WINGLINE", "m_fontSize": 140, "m_alignment": "MiddleCenter",
                                 "m_color": [0, 0, 0, 1]}}]}]}
]})";

class WinglineWindowTest : public testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

  std::filesystem::path File(const std::string& name) const { return temp_.Path() / name; }

  RunResult Run(std::vector<std::string> args) const {
    args.insert(args.end(), {"--prefs", File("prefs.sqlite").string()});
    return app_tests::RunWingline(args, temp_.Path());
  }

  std::filesystem::path StandInAssets() const {
    // The game's resources and templates, which the framework's start-up needs, with this scene.
    const auto assets = File("assets");
    std::filesystem::create_directories(assets);
    for (const char* folder : {"resources", "templates"})
      std::filesystem::copy(std::filesystem::path(WINGLINE_ASSETS_DIR) / folder, assets / folder,
                            std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(assets / "scenes");
    app_tests::WriteText(assets / "scenes" / "build.json", R"({"scenes": ["scene.json"]})");
    app_tests::WriteText(assets / "scenes" / "scene.json", STAND_IN_SCENE);
    app_tests::WriteText(assets / "resources" / "Red.json",
                         R"({"type": "Material", "fields": {"color": [1.0, 0.3, 0.28, 1]}})");
    return assets;
  }

  static void ExpectStandInPicture(const Png& png) {
    ASSERT_TRUE(png.Loaded());
    const int w = png.Width(), h = png.Height();
    const Pixel cube = png.At(w / 2, h / 2);
    EXPECT_GT(cube.r, 100);
    EXPECT_LT(cube.g, 60);
    const Pixel sky = png.At(w / 20, h / 2);
    EXPECT_GT(sky.b, sky.r + 40);
    // The title's top 300 of 1920 units; its letters are the only dark pixels there.
    const int top = h - h * 300 / 1920;
    const int ink = png.Count(0, top, w, h, [](const Pixel& p) { return p.Luminance() < 0.15f; });
    EXPECT_GT(ink, w * h / 400);
    EXPECT_EQ(png.Count(0, 0, w, top, [](const Pixel& p) { return p.Luminance() < 0.15f; }), 0);
  }

  // The game's scene as this program can load it, on the default screen.
  desktop_testing::EngineOnlyScene GameScene() const {
    return {std::filesystem::path(WINGLINE_ASSETS_DIR) / "scenes" / "game.json", temp_.Path(), {540, 960}};
  }

  void WriteReplay(const std::string& name, const nlohmann::json& pointer) const {
    app_tests::WriteText(File(name),
                         nlohmann::json{{"version", 1}, {"screen", {540, 960}}, {"pointer", pointer}}.dump());
  }

  // A replay entry at a point, in whole pixels.
  static nlohmann::json Entry(int frame, glm::vec2 at, bool held) {
    return {frame, static_cast<int>(at.x), static_cast<int>(at.y), held ? 1 : 0};
  }

  testing_support::TempDir temp_;
};

TEST_F(WinglineWindowTest, ScreenshotShowsTheMeshAndTheTextOfAStandInScene) {
  const auto assets = StandInAssets();
  const struct {
    std::vector<std::string> screen;
    int width, height;
  } cases[] = {{{}, 540, 960}, {{"--screen", "360x640"}, 360, 640}, {{"--screen", "720x1280"}, 720, 1280}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    std::vector<std::string> args{"--assets", assets.string(), "--screenshot", File("shot.png").string(), "--frames",
                                  "3"};
    args.insert(args.end(), c.screen.begin(), c.screen.end());
    const RunResult r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Png png(File("shot.png"));
    ASSERT_TRUE(png.Loaded());
    EXPECT_EQ(png.Width(), c.width);
    EXPECT_EQ(png.Height(), c.height);
    ExpectStandInPicture(png);
  }
}

TEST_F(WinglineWindowTest, AScreenshotThatCannotBeWrittenEndsWithStatus2) {
  const std::string target = File("missing/shot.png").string();
  const RunResult r = Run({"--assets", StandInAssets().string(), "--screenshot", target, "--frames", "2"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(target + ": the screenshot cannot be written"), std::string::npos) << r.err;
}

// What the game's own code throws during a windowed frame ends the run as it ends a
// headless one: here the sound file, which fills the disk after a few frames.
TEST_F(WinglineWindowTest, AnErrorDuringAFrameEndsAWindowedRunAsItEndsAHeadlessOne) {
  const std::string wav = File("run.wav").string();
  for (const bool headless : {true, false}) {
    std::vector<std::string> args{"--frames",    "60",
                                  "--audio-out", wav,
                                  "--prefs",     File(headless ? "headless.sqlite" : "windowed.sqlite").string()};
    if (headless) args.push_back("--headless");
    // Room for the preferences store, not for a second of sound.
    const RunResult r = app_tests::RunWingline(args, temp_.Path(), {.fileSizeBlocks = 80});
    EXPECT_EQ(r.status, 2) << headless << "\n" << r.err;
    EXPECT_NE(r.err.find("cannot write the sound file " + wav + ": writing failed"), std::string::npos) << r.err;
  }
}

// Without a display a windowed run ends at once and says how to run without one; an
// invisible window asked for by name still opens.
TEST_F(WinglineWindowTest, AWindowedRunWithoutADisplayEndsWithStatus2UnlessOffscreenIsAsked) {
  struct Case {
    std::vector<std::string> environment;
    int status;
  };
  const Case cases[] = {
      {{"-u", "SDL_VIDEODRIVER"}, 2},
      {{"SDL_VIDEODRIVER="}, 2},
      {{"SDL_VIDEODRIVER=offscreen"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment.back());
    std::vector<std::string> args{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
    args.insert(args.end(), c.environment.begin(), c.environment.end());
    args.insert(args.end(), {WINGLINE_BINARY, "--frames", "2", "--prefs", File("prefs.sqlite").string()});
    const RunResult r = app_tests::RunProgramIn("/usr/bin/env", args, temp_.Path());
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.find("--headless") != std::string::npos, c.status == 2) << r.err;
  }
}

TEST_F(WinglineWindowTest, ScreenshotUnderAVirtualXDisplay) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const auto assets = StandInAssets();
  // Paths here are the test's own temporary ones, free of shell characters. The message
  // bus is no part of this test, and its library's own start-up leaks under the leak checker.
  const std::string command = "xvfb-run -a env SDL_VIDEODRIVER=x11 DBUS_SESSION_BUS_ADDRESS=disabled: '" +
                              std::string(WINGLINE_BINARY) + "' --assets '" + assets.string() + "' --screenshot '" +
                              File("shot.png").string() + "' --frames 3 --prefs '" + File("prefs.sqlite").string() +
                              "' 2> '" + File("stderr.txt").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << app_tests::ReadText(File("stderr.txt"));
  const Png png(File("shot.png"));
  EXPECT_EQ(png.Width(), 540);
  ExpectStandInPicture(png);
}

TEST_F(WinglineWindowTest, ScreenshotOfTheGameShowsItsLabelAndItsPlane) {
  auto scene = GameScene();
  const engine::ScreenRect label = scene.UIRectOf(scene.ReferenceIn("GameManager", "m_level", 0));
  const engine::ScreenRect plane = scene.ProjectedBoundsOf(scene.ReferenceIn("GameManager", "m_allPlane", 0));
  const RunResult r = Run({"--screenshot", File("game.png").string(), "--frames", "10"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Png png(File("game.png"));
  ASSERT_TRUE(png.Loaded());
  ASSERT_EQ(png.Width(), 540);
  ASSERT_EQ(png.Height(), 960);
  // The level label's dark backing.
  const int ink = png.Count(static_cast<int>(label.min.x), static_cast<int>(label.min.y), static_cast<int>(label.max.x),
                            static_cast<int>(label.max.y), [](const Pixel& p) { return p.Luminance() < 0.2f; });
  EXPECT_GT(ink, 200) << "label at " << label.min.x << ", " << label.min.y;
  // The plane: many colours where it stands, unlike the smooth sky around it.
  const auto spread = [&](const engine::ScreenRect& box) {
    float lo = 1.0f, hi = 0.0f;
    for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y)
      for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
        lo = std::min(lo, png.At(x, y).Luminance());
        hi = std::max(hi, png.At(x, y).Luminance());
      }
    return hi - lo;
  };
  EXPECT_GT(spread(plane), 0.3f) << "plane at " << plane.min.x << ", " << plane.min.y << " - " << plane.max.x << ", "
                                 << plane.max.y;
}

// The contrast of a light text against what is behind it, from the pixels of its
// rectangle: its brightest ink (the 98th percentile of relative luminance) against the
// rectangle's median, which the background fills.
double LightTextContrast(const Png& png, const engine::ScreenRect& box) {
  const auto linear = [](int channel) {
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  std::vector<double> luminance;
  for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y)
    for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
      const Pixel p = png.At(x, y);
      luminance.push_back(0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b));
    }
  std::sort(luminance.begin(), luminance.end());
  const double ink = luminance[luminance.size() * 98 / 100];
  const double behind = luminance[luminance.size() / 2];
  return (ink + 0.05) / (behind + 0.05);
}

// The level label and the start panel's words read at 4.5 : 1 or better over the
// brightest day, dawn and snow and the darkest night, dusk and storm themes.
TEST_F(WinglineWindowTest, TheStartScreensTextsReadOnEveryTheme) {
  auto scene = GameScene();
  const std::vector<std::string> levels = scene.StringsIn("GameManager", "m_templateLevels");
  const char* const texts[] = {"label_top", "start_title", "call_to_draw"};
  for (const char* name : {"UnderTheArch", "RingDescent", "NarrowGap", "HarbourLanding", "StormCoast", "NightCanyon"}) {
    const auto found = std::find(levels.begin(), levels.end(), std::string("template:levels/") + name);
    ASSERT_NE(found, levels.end()) << name;
    const int level = static_cast<int>(found - levels.begin());
    {
      engine::PrefsStore store(File("prefs.sqlite"));
      store.SetInt("Level", level);
    }
    const std::string shot = "level" + std::to_string(level) + ".png";
    const RunResult r = Run({"--screenshot", File(shot).string(), "--frames", "10"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Png png(File(shot));
    ASSERT_TRUE(png.Loaded());
    for (const char* text : texts) EXPECT_GE(LightTextContrast(png, scene.UIRectOf(text)), 4.5) << name << ", " << text;
  }
}

TEST_F(WinglineWindowTest, AReplayInTheWindowClicksTheStartButtonAndDrawsOnThePad) {
  auto scene = GameScene();
  const glm::vec2 start = scene.UIRectOf(scene.ReferenceIn("GameManager", "m_startGame")).Center();
  const engine::ScreenRect pad = scene.UIRectOf(scene.ReferenceIn("LineManager", "m_DrawTabletRectTransform"));

  WriteReplay("tap.json", {Entry(5, start, true), Entry(8, start, false)});
  RunResult r =
      Run({"--replay", File("tap.json").string(), "--frames", "20", "--report", File("tap-report.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> types;
  const nlohmann::json report = app_tests::ReadJson(File("tap-report.json"));
  for (const auto& event : report["events"]) types.push_back(event["type"].get<std::string>());
  EXPECT_THAT(types, testing::Contains("start")) << "the start button took the tap at " << start.x << ", " << start.y;
  EXPECT_THAT(types, testing::Not(testing::Contains("stroke")));

  const glm::vec2 from = pad.min + pad.Size() * glm::vec2(0.2f, 0.5f);
  const glm::vec2 to = pad.min + pad.Size() * glm::vec2(0.8f, 0.6f);
  nlohmann::json stroke = nlohmann::json::array();
  for (int i = 0; i <= 10; ++i)
    stroke.push_back(Entry(5 + i, from + (to - from) * (static_cast<float>(i) / 10.0f), true));
  stroke.push_back(Entry(16, to, false));
  WriteReplay("stroke.json", stroke);
  r = Run({"--replay", File("stroke.json").string(), "--frames", "30", "--report", File("stroke-report.json").string(),
           "--record", File("recorded.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json events = app_tests::ReadJson(File("stroke-report.json"))["events"];
  const auto strokeEvent =
      std::find_if(events.begin(), events.end(), [](const auto& e) { return e["type"] == "stroke"; });
  ASSERT_NE(strokeEvent, events.end());
  EXPECT_EQ((*strokeEvent)["frame"], 16);
  EXPECT_EQ((*strokeEvent)["points"], 11);
  // What the window saw, recorded, is what the replay gave it.
  EXPECT_EQ(app_tests::ReadJson(File("recorded.json"))["pointer"].size(), 12u);
}

// The pause panel's Quit ends the window's loop after the frame that took the tap, as
// closing the window does, well before the frames asked for.
TEST_F(WinglineWindowTest, QuitOnThePausePanelClosesTheWindow) {
  auto scene = GameScene();
  const glm::vec2 pause = scene.UIRectOf("pause_button").Center();
  const glm::vec2 quit = scene.UIRectOf("quit_button").Center();
  WriteReplay("quit.json",
              {Entry(10, {25, 25}, true), Entry(11, {405, 25}, true), Entry(12, {405, 25}, false),
               Entry(40, pause, true), Entry(41, pause, false), Entry(50, quit, true), Entry(51, quit, false)});
  const RunResult r =
      Run({"--replay", File("quit.json").string(), "--frames", "600", "--report", File("quit-report.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json report = app_tests::ReadJson(File("quit-report.json"));
  EXPECT_EQ(report["frames"], 52);
  EXPECT_EQ(report["events"].back()["type"], "quit");
}

TEST_F(WinglineWindowTest, ARunRecordedInTheWindowReplaysHeadlessToTheSameOutcomeOnTheSameFrame) {
  auto scene = GameScene();
  const engine::ScreenRect pad = scene.UIRectOf(scene.ReferenceIn("LineManager", "m_DrawTabletRectTransform"));
  // A short stroke: the nose goes well down and the plane ends in the water.
  const glm::vec2 from = pad.min + pad.Size() * glm::vec2(0.3f, 0.5f);
  const glm::vec2 to = pad.min + pad.Size() * glm::vec2(0.45f, 0.5f);
  nlohmann::json stroke = nlohmann::json::array();
  for (int i = 0; i <= 6; ++i)
    stroke.push_back(Entry(10 + i, from + (to - from) * (static_cast<float>(i) / 6.0f), true));
  stroke.push_back(Entry(17, to, false));
  WriteReplay("dive.json", stroke);
  RunResult r =
      Run({"--replay", File("dive.json").string(), "--frames", "560", "--record", File("window.json").string(),
           "--report", File("window-report.json").string(), "--screenshot", File("window.png").string()});
  ASSERT_EQ(r.status, 0) << r.err;

  std::filesystem::remove(File("prefs.sqlite"));
  r = Run({"--headless", "--replay", File("window.json").string(), "--frames", "560", "--report",
           File("headless-report.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;

  const nlohmann::json window = app_tests::ReadJson(File("window-report.json"));
  const nlohmann::json headless = app_tests::ReadJson(File("headless-report.json"));
  EXPECT_EQ(window["outcome"], "lost");
  EXPECT_EQ(headless["outcome"], window["outcome"]);
  EXPECT_EQ(headless["events"], window["events"]);
  EXPECT_EQ(headless["plane"], window["plane"]);
}

}  // namespace
