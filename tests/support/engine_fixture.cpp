/*
 * Gives each test an engine whose preferences live in a temporary folder, with the log sink added
 * before the engine starts and removed after it is destroyed, so start-up and shutdown messages
 * reach it.
 */
#include "support/engine_fixture.h"

#include <atomic>
#include <random>

namespace testing_support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("wingline-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // Taking the error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

engine::EngineConfig EngineTest::MakeConfig() {
  engine::EngineConfig config;
  config.prefsPath = temp_.Path() / "prefs.sqlite";
  config.prefsLockWait = LOCK_WAIT;
  return config;
}

void EngineTest::SetUp() {
  log_ = std::make_shared<engine::CaptureLogSink>();
  engine::Log::AddSink(log_);
  engine_ = std::make_unique<engine::Engine>(MakeConfig());
}

void EngineTest::TearDown() {
  engine_.reset();
  engine::Log::RemoveSink(log_);
}

void EngineTest::RestartEngine() {
  // Without this reset, the new engine would be built while the old one still lived, both on the
  // same preferences file.
  engine_.reset();
  engine_ = std::make_unique<engine::Engine>(MakeConfig());
}

void EngineTest::RunFrames(int count, double seconds) {
  for (int i = 0; i < count; ++i) engine_->Frame(seconds);
}

}  // namespace testing_support
