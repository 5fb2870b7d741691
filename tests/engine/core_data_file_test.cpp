// Data files from outside: only regular files are read, within the caller's size
// limit, and every refusal names the file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/data_file.h"
#include "support/engine_fixture.h"

namespace {

class DataFileTest : public ::testing::Test {
 protected:
  std::filesystem::path File(const std::string& name) const { return temp_.Path() / name; }
  // The message of the DataError that reading file raises, or "" when it reads.
  static std::string ErrorOf(const std::filesystem::path& file, std::uintmax_t maxBytes = engine::NO_SIZE_LIMIT) {
    try {
      engine::ReadDataFile(file, maxBytes);
    } catch (const engine::DataError& e) {
      return e.what();
    }
    return "";
  }

  testing_support::TempDir temp_;
};

TEST_F(DataFileTest, AnythingButARegularFileIsRefusedNamingIt) {
  std::filesystem::create_directories(File("folder"));
  ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0600), 0);
  std::ofstream(File("plain")) << "x";
  std::filesystem::create_symlink("/dev/zero", File("zero-link"));
  struct Case {
    std::filesystem::path file;
    std::string message;
  };
  const Case cases[] = {
      {File("absent.json"), "cannot be read (No such file or directory)"},
      {File("plain") / "inside.json", "cannot be read (Not a directory)"},
      {File("folder"), "is a folder, not a file"},
      // Opening a pipe with no writer must not wait for one.
      {File("pipe"), "is a pipe, not a regular file"},
      {"/dev/zero", "is a device, not a regular file"},
      {"/dev/null", "is a device, not a regular file"},
      {File("zero-link"), "is a device, not a regular file"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.file), c.file.string() + ": " + c.message);
}

TEST_F(DataFileTest, ARegularFileIsReadWholeWithinTheLimit) {
  const std::string bytes("{\"a\": 1}\n\0tail", 14);
  std::ofstream(File("data.json"), std::ios::binary) << bytes;
  EXPECT_EQ(engine::ReadDataFile(File("data.json")), bytes);
  EXPECT_EQ(engine::ReadDataFile(File("data.json"), bytes.size()), bytes);
  EXPECT_EQ(ErrorOf(File("data.json"), bytes.size() - 1),
            File("data.json").string() + ": is 14 bytes, more than the 13 bytes such a file may have");
  std::ofstream(File("empty.json")).flush();
  EXPECT_EQ(engine::ReadDataFile(File("empty.json")), "");
  // A large file is refused from its size alone: this one holds no data blocks.
  std::ofstream(File("huge.json")).flush();
  std::filesystem::resize_file(File("huge.json"), 1ull << 32);
  EXPECT_NE(ErrorOf(File("huge.json"), 1u << 20).find("is 4294967296 bytes"), std::string::npos);
}

TEST_F(DataFileTest, OnlyAPathWithNothingThereCountsAsMissing) {
  std::filesystem::create_directories(File("folder"));
  std::ofstream(File("plain")) << "x";
  EXPECT_FALSE(engine::DataFileExists(File("absent.json")));
  EXPECT_FALSE(engine::DataFileExists(File("plain") / "inside.json"));
  EXPECT_TRUE(engine::DataFileExists(File("plain")));
  EXPECT_TRUE(engine::DataFileExists(File("folder")));
  EXPECT_TRUE(engine::DataFileExists("/dev/zero"));
}

}  // namespace
