// The log: levels, context objects, capture sinks and the console line.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace {

using engine::Log;
using engine::LogLevel;

// Removing the sink before the last Info keeps that line out, so exactly three entries remain. A
// line logged without an object has an empty context and a null object; one logged with an object
// carries its name and its address.
TEST(Log, SinksGetEveryLineWithItsLevelAndContext) {
  auto capture = std::make_shared<engine::CaptureLogSink>();
  Log::AddSink(capture);
  engine::SceneObject plane("Plane");
  Log::Info("started");
  Log::Warning("slow", &plane);
  Log::Error("broken", &plane);
  Log::RemoveSink(capture);
  Log::Info("not captured");
  const auto entries = capture->Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].level, LogLevel::Info);
  EXPECT_EQ(entries[0].context, "");
  EXPECT_EQ(entries[0].contextObject, nullptr);
  EXPECT_EQ(entries[1].level, LogLevel::Warning);
  EXPECT_EQ(entries[1].context, "Plane");
  EXPECT_EQ(entries[1].contextObject, &plane);
  EXPECT_EQ(entries[2].level, LogLevel::Error);
  EXPECT_EQ(capture->Messages(), (std::vector<std::string>{"started", "slow", "broken"}));
  EXPECT_EQ(capture->Count("slow"), 1);
  // Count compares whole messages, so a prefix of a logged line counts as none.
  EXPECT_EQ(capture->Count("slo"), 0);
  capture->Clear();
  EXPECT_TRUE(capture->Entries().empty());
}

// A console set to warnings leaves information out; the other sinks get every line.
TEST(Log, TheConsoleShowsItsLevelAndAboveWhileSinksGetEverything) {
  auto capture = std::make_shared<engine::CaptureLogSink>();
  engine::Log::AddSink(capture);
  std::ostringstream out;
  // std::cerr is global: its old buffer must be put back before out goes out of scope, or later
  // writes would reach a destroyed buffer.
  auto* old = std::cerr.rdbuf(out.rdbuf());
  engine::Log::SetConsoleEnabled(true);  // the suite keeps it quiet otherwise
  engine::Log::SetConsoleLevel(LogLevel::Warning);
  engine::Log::Info("quiet");
  engine::Log::Warning("loud");
  engine::Log::Error("louder");
  // The level belongs to Log, not to this test, so it is set back to Info; "again" then shows that
  // the change applies to the next line.
  engine::Log::SetConsoleLevel(LogLevel::Info);
  engine::Log::Info("again");
  engine::Log::SetConsoleEnabled(false);
  std::cerr.rdbuf(old);
  engine::Log::RemoveSink(capture);
  EXPECT_EQ(out.str(), "[warning] loud\n[error] louder\n[info] again\n");
  EXPECT_EQ(capture->Messages(), (std::vector<std::string>{"quiet", "loud", "louder", "again"}));
}

TEST(Log, TheConsoleLineShowsLevelMessageAndContext) {
  std::ostringstream out;
  auto* old = std::cerr.rdbuf(out.rdbuf());
  engine::ConsoleLogSink console;
  engine::SceneObject plane("Plane");
  // Write is called on the sink directly, so the line format is checked without the console switch
  // or level of Log.
  console.Write({LogLevel::Warning, "slow", "Plane", &plane});
  console.Write({LogLevel::Info, "started", "", nullptr});
  std::cerr.rdbuf(old);
  EXPECT_EQ(out.str(), "[warning] slow (Plane)\n[info] started\n");
  EXPECT_STREQ(engine::LogLevelName(LogLevel::Error), "error");
}

}  // namespace
