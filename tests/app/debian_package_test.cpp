// The Debian package of this build: what it holds, and what lintian, Debian's package
// checker, says of it.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/engine_fixture.h"
#include "support/run_binary.h"

namespace app_tests {
namespace {

// Builds the package once with CPack in a temporary folder, then examines the resulting .deb with
// outside tools. The suite's set-up keeps the result of that run and the package's path in static
// members, which both tests share, and SetUp checks them before each test. One test reads the file
// list and the control archive through dpkg-deb; the other hands the package to lintian and is
// skipped where lintian is absent.
constexpr const char* LINTIAN = "/usr/bin/lintian";

// The package is made once for the suite.
class DebianPackageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = new testing_support::TempDir();
    made_ =
        RunProgramIn(WINGLINE_CPACK_COMMAND,
                     {"--config", WINGLINE_BUILD_DIR "/CPackConfig.cmake", "-B", out_->Path().string()}, out_->Path());
    // The package is found by its extension, so its name and version need no mention here. Without
    // a .deb the path stays empty, and SetUp fails on that.
    for (const auto& entry : std::filesystem::directory_iterator(out_->Path()))
      if (entry.path().extension() == ".deb") package_ = entry.path();
  }
  static void TearDownTestSuite() {
    delete out_;
    out_ = nullptr;
  }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no tool is started on an empty
    // path.
    ASSERT_EQ(made_.status, 0) << made_.out << made_.err;
    ASSERT_FALSE(package_.empty()) << made_.out;
  }
  static RunResult Run(const std::filesystem::path& program, const std::vector<std::string>& args) {
    return RunProgramIn(program, args, out_->Path());
  }

  static inline testing_support::TempDir* out_ = nullptr;
  static inline RunResult made_;
  static inline std::filesystem::path package_;
};

TEST_F(DebianPackageTest, HoldsTheGameItsPageIconsEntryAndDocuments) {
  const RunResult listed = Run("/usr/bin/dpkg-deb", {"--contents", package_.string()});
  ASSERT_EQ(listed.status, 0) << listed.err;
  // The space before and the newline after make the path match as a whole:
  // "./usr/games/wingline-data" would not pass for "./usr/games/wingline".
  for (const char* file :
       {"./usr/games/wingline", "./usr/share/games/wingline/scenes/build.json", "./usr/share/man/man6/wingline.6.gz",
        "./usr/share/applications/wingline.desktop", "./usr/share/icons/hicolor/48x48/apps/wingline.png",
        "./usr/share/icons/hicolor/64x64/apps/wingline.png", "./usr/share/icons/hicolor/128x128/apps/wingline.png",
        "./usr/share/icons/hicolor/256x256/apps/wingline.png", "./usr/share/icons/hicolor/scalable/apps/wingline.svg",
        "./usr/share/doc/wingline/copyright", "./usr/share/doc/wingline/changelog.gz"})
    EXPECT_NE(listed.out.find(std::string(" ") + file + "\n"), std::string::npos) << file;
  // Nothing for the maintainer scripts to do: installing and purging leave nothing behind.
  const RunResult control = Run("/usr/bin/dpkg-deb", {"--ctrl-tarfile", package_.string()});
  ASSERT_EQ(control.status, 0);
  // The control archive comes out as an uncompressed tar, so the names of its members can be
  // searched for as plain text.
  for (const char* script : {"postinst", "postrm", "preinst", "prerm"})
    EXPECT_EQ(control.out.find(script), std::string::npos) << script;
}

TEST_F(DebianPackageTest, LintianFindsNoErrorAndNoWarning) {
  if (!std::filesystem::exists(LINTIAN)) GTEST_SKIP() << "lintian is not installed (scripts/setup installs it)";
  const RunResult checked = Run(LINTIAN, {"--fail-on", "error,warning", package_.string()});
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
  // Lintian starts the line of each finding with its severity letter, so the text is checked as
  // well as the status.
  EXPECT_EQ(checked.out.find("E: "), std::string::npos) << checked.out;
  EXPECT_EQ(checked.out.find("W: "), std::string::npos) << checked.out;
}

}  // namespace
}  // namespace app_tests
