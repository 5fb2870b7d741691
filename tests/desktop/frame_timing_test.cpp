// Frame deadlines of the pacer and the frame-time statistics of the overlay.
#include <gtest/gtest.h>

#include "engine/desktop/frame_pacer.h"
#include "engine/desktop/frame_time_stats.h"

namespace {

using engine::desktop::FramePacer;
using engine::desktop::FrameTimeStats;
using namespace std::chrono_literals;

TEST(FramePacerTest, DeadlinesFollowByOnePeriodUnlessAFrameRanFarBehind) {
  const FramePacer::Clock::time_point t0 = FramePacer::Clock::time_point{} + 100s;
  const auto period = std::chrono::duration_cast<FramePacer::Clock::duration>(16ms);
  // The first frame counts from now.
  EXPECT_EQ(FramePacer::NextDeadline({}, t0, period), t0 + period);
  // On time, or a little late: the next deadline keeps the rhythm.
  EXPECT_EQ(FramePacer::NextDeadline(t0, t0 + 5ms, period), t0 + period);
  EXPECT_EQ(FramePacer::NextDeadline(t0, t0 + 20ms, period), t0 + period);
  // More than a period behind: start again from now instead of rushing to catch up.
  EXPECT_EQ(FramePacer::NextDeadline(t0, t0 + 40ms, period), t0 + 40ms + period);
}

TEST(FrameTimeStatsTest, AveragesTheLastSecondOfFrames) {
  FrameTimeStats stats;
  EXPECT_EQ(stats.FramesPerSecond(), 0.0);
  EXPECT_EQ(stats.MillisecondsPerFrame(), 0.0);
  stats.Add(0.010);
  stats.Add(0.030);
  EXPECT_DOUBLE_EQ(stats.MillisecondsPerFrame(), 20.0);
  EXPECT_DOUBLE_EQ(stats.FramesPerSecond(), 50.0);
  EXPECT_DOUBLE_EQ(stats.LongestMilliseconds(), 30.0);
  // A full window of 60 fps frames pushes the early ones out.
  for (std::size_t i = 0; i < FrameTimeStats::WINDOW; ++i) stats.Add(1.0 / 60.0);
  EXPECT_NEAR(stats.FramesPerSecond(), 60.0, 1e-9);
  EXPECT_NEAR(stats.LongestMilliseconds(), 1000.0 / 60.0, 1e-9);
}

}  // namespace
