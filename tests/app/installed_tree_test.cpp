// The installed game: this build installed into a temporary prefix, run from a folder
// of its own, reading its installed assets rather than the source tree's, and opening
// its window module from the installed tree only when it runs windowed.
#include <gtest/gtest.h>

#include <functional>

#include "support/engine_fixture.h"
#include "support/run_binary.h"

namespace app_tests {
namespace {

class InstalledTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const RunResult installed = RunProgramIn(
        WINGLINE_CMAKE_COMMAND, {"--install", WINGLINE_BUILD_DIR, "--prefix", Prefix().string()}, installLog_.Path());
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
  }

  // The prefix as the running game sees it, without symbolic links.
  std::filesystem::path Prefix() const { return std::filesystem::canonical(prefix_.Path()); }
  std::filesystem::path Installed(const std::string& relative) const { return Prefix() / relative; }
  std::filesystem::path InstalledAssets() const { return Installed(WINGLINE_INSTALL_ASSETS_DIR); }
  // A headless run of the installed game inside a folder that holds nothing of the game.
  RunResult RunInstalled(int frames, std::vector<std::string> extra = {}) const {
    std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--prefs",
                                  (elsewhere_.Path() / "prefs.sqlite").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgramIn(Installed(WINGLINE_INSTALL_BINDIR "/wingline"), args, elsewhere_.Path());
  }
  // A run of the installed game with extra environment variables (NAME=VALUE), from
  // the same folder.
  RunResult RunInstalledWith(const std::vector<std::string>& environment, const std::vector<std::string>& args) const {
    std::vector<std::string> all = environment;
    all.push_back(Installed(WINGLINE_INSTALL_BINDIR "/wingline").string());
    all.insert(all.end(), {"--prefs", (elsewhere_.Path() / "prefs.sqlite").string()});
    all.insert(all.end(), args.begin(), args.end());
    return RunProgramIn("/usr/bin/env", all, elsewhere_.Path());
  }

  testing_support::TempDir prefix_;
  testing_support::TempDir installLog_;
  testing_support::TempDir elsewhere_;
};

TEST_F(InstalledTreeTest, HoldsTheGameItsAssetsADesktopEntryAndItsIcon) {
  for (const std::string relative : {
           WINGLINE_INSTALL_BINDIR "/wingline",
           WINGLINE_INSTALL_ASSETS_DIR "/scenes/build.json",
           WINGLINE_INSTALL_ASSETS_DIR "/resources/CoreLoaderConfigs.json",
           WINGLINE_INSTALL_DATADIR "/icons/hicolor/128x128/apps/wingline.png",
#ifdef WINGLINE_INSTALL_WINDOW_MODULE
           WINGLINE_INSTALL_WINDOW_MODULE,
#endif
       })
    EXPECT_TRUE(std::filesystem::is_regular_file(Installed(relative))) << relative;
  const std::string entry = ReadText(Installed(WINGLINE_INSTALL_DATADIR "/applications/wingline.desktop"));
  for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=wingline\n", "\nIcon=wingline\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
}

TEST_F(InstalledTreeTest, PlaysHeadlessFromAnotherFolder) {
  const RunResult r = RunInstalled(60, {"--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["frames"], 60);
  EXPECT_EQ(report["outcome"], "playing");
  EXPECT_EQ(report["events"][0], nlohmann::json::parse(R"({"frame": 0, "type": "sceneLoad", "buildIndex": 0})"));
}

// With the installed scene list broken, a run that reads it fails naming it; --assets
// still chooses another folder.
TEST_F(InstalledTreeTest, ReadsTheInstalledAssetsUnlessAssetsNamesAFolder) {
  const std::filesystem::path sceneList = InstalledAssets() / "scenes" / "build.json";
  WriteText(sceneList, "not a scene list");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;
  };
  const Case cases[] = {
      {{}, 2, sceneList.string() + ": not valid JSON"},
      {{"--assets", WINGLINE_ASSETS_DIR}, 0, ""},
  };
  for (const Case& c : cases) {
    const RunResult r = RunInstalled(3, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (!c.error.empty()) {
      EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
  }
}

// An installed game whose assets are gone says so, and never reads the source tree of
// the machine it was built on.
TEST_F(InstalledTreeTest, AnInstalledGameWithoutItsAssetsNamesTheFolderItLookedFor) {
  std::filesystem::remove_all(InstalledAssets());
  const RunResult r = RunInstalled(3);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(InstalledAssets().string() + ": the game's assets folder is missing"), std::string::npos)
      << r.err;
}

#ifdef WINGLINE_INSTALL_WINDOW_MODULE

const std::vector<std::string> OFFSCREEN{"SDL_VIDEODRIVER=offscreen"};
const std::vector<std::string> WINDOWED{"--frames", "3", "--screenshot", "shot.png"};

// The loader's own account of what it maps (LD_DEBUG=files) shows the window's
// libraries in a windowed run alone.
TEST_F(InstalledTreeTest, MapsTheWindowLibrariesOnlyWhenItRunsWindowed) {
  struct Case {
    std::vector<std::string> args;
    bool windowed;
  };
  const Case cases[] = {
      {{"--headless", "--frames", "3"}, false},
      {{"--version"}, false},
      {WINDOWED, true},
  };
  std::vector<std::string> environment = OFFSCREEN;
  environment.push_back("LD_DEBUG=files");
  for (const Case& c : cases) {
    const RunResult r = RunInstalledWith(environment, c.args);
    EXPECT_EQ(r.status, 0) << c.args[0] << "\n" << r.err;
    for (const char* library : {"file=libSDL2", "file=libepoxy", WINGLINE_INSTALL_WINDOW_MODULE})
      EXPECT_EQ(r.err.find(library) != std::string::npos, c.windowed) << c.args[0] << ": " << library;
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(elsewhere_.Path() / "shot.png"));
}

// A window module that cannot be used ends a windowed run with one line that names the
// installed file and why, and a headless run goes on without it. A copy of the real
// module in the working folder or on the library path is never the one opened.
TEST_F(InstalledTreeTest, AWindowedRunWithoutAUsableModuleNamesItAndHeadlessStillPlays) {
  const std::filesystem::path module = Installed(WINGLINE_INSTALL_WINDOW_MODULE);
  const std::filesystem::path planted = elsewhere_.Path() / module.filename();
  std::filesystem::copy_file(module, planted);
  struct Case {
    std::string what;
    std::function<void()> spoil;
    std::string reason;
  };
  const Case cases[] = {
      {"removed", [&] { std::filesystem::remove(module); },
       "cannot open shared object file: No such file or directory"},
      {"not a shared object", [&] { WriteText(module, std::string(4096, 'x')); }, "invalid ELF header"},
      {"without the entry point",
       [&] {
         std::filesystem::copy_file(WINGLINE_MODULE_WITHOUT_ENTRY, module,
                                    std::filesystem::copy_options::overwrite_existing);
       },
       "undefined symbol: wingline_run_window"},
  };
  std::vector<std::string> environment = OFFSCREEN;
  environment.push_back("LD_LIBRARY_PATH=" + elsewhere_.Path().string());
  for (const Case& c : cases) {
    c.spoil();
    const RunResult windowed = RunInstalledWith(environment, WINDOWED);
    EXPECT_EQ(windowed.status, 1) << c.what;
    EXPECT_EQ(windowed.err, "wingline: cannot open the window module " + module.string() + ": " + c.reason +
                                " (wingline --headless --frames N runs without it)\n")
        << c.what;
    EXPECT_EQ(RunInstalled(3).status, 0) << c.what;
  }
}

#endif

}  // namespace
}  // namespace app_tests
