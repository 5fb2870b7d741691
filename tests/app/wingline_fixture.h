#pragma once
// A temporary folder per test and a short way to run wingline inside it.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/run_binary.h"

namespace app_tests {

// The levels many cases play: the first flight level past the dive lesson, and the
// beach, the first landing level.
constexpr int FLIGHT_LEVEL = 1;
constexpr int BEACH_LEVEL = 2;

class WinglineTest : public ::testing::Test {
 protected:
  std::filesystem::path File(const std::string& name) const { return temp_.Path() / name; }
  std::string PathOf(const std::string& name) const { return File(name).string(); }
  RunResult Run(const std::vector<std::string>& args) const { return RunWingline(args, temp_.Path()); }
  // A headless run of frames frames with its own preferences file, plus extra arguments.
  RunResult RunHeadless(int frames, std::vector<std::string> extra = {}) const {
    std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--prefs", PathOf("prefs.sqlite")};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }

  // A stroke schedule kept with the tests (tests/app/replays/NAME.json).
  static std::string TestReplay(const std::string& name) {
    return std::string(WINGLINE_TEST_DATA_DIR) + "/app/replays/" + name + ".json";
  }

  testing_support::TempDir temp_;
};

}  // namespace app_tests
