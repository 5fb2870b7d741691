// Where the run writes its report, replay and sound: a device is written in place and
// stays a device, whatever else is in the way is refused and left as it is, and a
// symbolic link is never written through to a file it was not meant for.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>

#include "app/wingline_fixture.h"

namespace app_tests {
namespace {

// The options that write a file at the end of the run.
const char* const WRITERS[] = {"--report", "--record", "--audio-out"};

class OutputTargetsTest : public WinglineTest {
 protected:
  RunResult WriteTo(const char* option, const std::string& target) const { return RunHeadless(20, {option, target}); }
  static bool IsCharacterDevice(const std::filesystem::path& path) {
    struct stat s {};
    return lstat(path.c_str(), &s) == 0 && S_ISCHR(s.st_mode);
  }
  // A device that takes no writes (a copy of /dev/full), or none where this user may
  // not make one. As the superuser the run could replace even /dev/full itself, so the
  // test writes to a copy.
  std::optional<std::filesystem::path> FullDevice() const {
    if (geteuid() != 0) return std::filesystem::path("/dev/full");
    const std::filesystem::path copy = File("full");
    if (mknod(copy.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) return std::nullopt;
    return copy;
  }
};

TEST_F(OutputTargetsTest, ADeviceThatTakesWritesIsWrittenInPlaceAndStaysADevice) {
  for (const char* option : WRITERS) {
    SCOPED_TRACE(option);
    const RunResult r = WriteTo(option, "/dev/null");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(IsCharacterDevice("/dev/null"));
  }
}

TEST_F(OutputTargetsTest, AWriteErrorOnADeviceEndsWithStatus2NamingIt) {
  const auto full = FullDevice();
  if (!full) GTEST_SKIP() << "cannot make a copy of /dev/full here";
  for (const char* option : WRITERS) {
    SCOPED_TRACE(option);
    const RunResult r = WriteTo(option, full->string());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(full->string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    EXPECT_TRUE(IsCharacterDevice(*full));
  }
}

// A pipe would hold the run until someone reads it, and a folder is no file: both are
// refused before anything is written, named, and left as they are.
TEST_F(OutputTargetsTest, APipeOrAFolderInThePlaceOfTheFileIsRefusedAndLeftAsItIs) {
  const std::filesystem::path pipe = File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::filesystem::path folder = File("folder");
  std::filesystem::create_directories(folder);
  struct Case {
    std::filesystem::path target;
    const char* kind;
    std::function<bool(const std::filesystem::path&)> intact;
  };
  const Case cases[] = {
      {pipe, "a pipe", [](const std::filesystem::path& p) { return std::filesystem::is_fifo(p); }},
      {folder, "a folder",
       [](const std::filesystem::path& p) { return std::filesystem::is_directory(p) && std::filesystem::is_empty(p); }},
  };
  for (const Case& c : cases) {
    for (const char* option : WRITERS) {
      SCOPED_TRACE(std::string(option) + " " + c.kind);
      const RunResult r = WriteTo(option, c.target.string());
      EXPECT_EQ(r.status, 2) << r.err;
      EXPECT_NE(r.err.find(c.target.string()), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(std::string(c.kind) + " is in its place"), std::string::npos) << r.err;
      EXPECT_TRUE(c.intact(c.target));
    }
  }
}

// A link to a file replaces the file it names and stays a link; a link where the sound
// file's temporary file goes is removed, never written through.
TEST_F(OutputTargetsTest, SymbolicLinksAreNeverWrittenThroughToAnotherFile) {
  for (const char* option : WRITERS) {
    SCOPED_TRACE(option);
    WriteText(File("named"), "old");
    std::filesystem::remove(File("link"));
    std::filesystem::create_symlink(File("named"), File("link"));
    const RunResult r = WriteTo(option, PathOf("link"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(File("link")));
    EXPECT_NE(ReadText(File("named")), "old");
  }
  WriteText(File("victim"), "keep me");
  std::filesystem::create_symlink(File("victim"), File("run.wav.part"));
  const RunResult r = WriteTo("--audio-out", PathOf("run.wav"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadText(File("victim")), "keep me");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(File("run.wav.part"))));
  EXPECT_GT(std::filesystem::file_size(File("run.wav")), 44u);
}

}  // namespace
}  // namespace app_tests
