// The installed game: this build installed into a temporary prefix, run from a folder
// of its own, reading its installed assets rather than the source tree's.
#include <gtest/gtest.h>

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

  testing_support::TempDir prefix_;
  testing_support::TempDir installLog_;
  testing_support::TempDir elsewhere_;
};

TEST_F(InstalledTreeTest, HoldsTheGameItsAssetsADesktopEntryAndItsIcon) {
  for (const std::string relative :
       {WINGLINE_INSTALL_BINDIR "/wingline", WINGLINE_INSTALL_ASSETS_DIR "/scenes/build.json",
        WINGLINE_INSTALL_ASSETS_DIR "/resources/CoreLoaderConfigs.json",
        WINGLINE_INSTALL_DATADIR "/icons/hicolor/128x128/apps/wingline.png"})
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

}  // namespace
}  // namespace app_tests
