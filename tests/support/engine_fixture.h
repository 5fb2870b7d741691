#pragma once
// A fresh engine per test: temporary preferences file, a capture log sink, the
// project's assets folder (or another one), and helpers to run frames.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace testing_support {

// A temporary folder removed at the end of its scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
 protected:
  // How long the test engines' store waits for a lock another connection holds: long
  // enough to be a wait, far shorter than the game's.
  static constexpr std::chrono::milliseconds LOCK_WAIT{100};

  void SetUp() override;
  void TearDown() override;
  // Replaces the engine, keeping the same preferences file (a process restart).
  void RestartEngine();
  // Runs frames of 1/60 s.
  void RunFrames(int count, double seconds = engine::Time::kSteadyFrameSeconds);

  virtual engine::EngineConfig MakeConfig();

  TempDir temp_;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<engine::CaptureLogSink> log_;
};

}  // namespace testing_support
