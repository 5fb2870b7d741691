/*
 * Keeps recent frame times in a ring and derives averages and the longest time from it.
 */
#include "engine/desktop/frame_time_stats.h"

#include <algorithm>
#include <numeric>

namespace engine::desktop {

// Once the ring is full, the oldest time is overwritten.
void FrameTimeStats::Add(double seconds) {
  m_seconds[m_next] = seconds;
  m_next = (m_next + 1) % WINDOW;
  m_count = std::min(m_count + 1, WINDOW);
}

double FrameTimeStats::MillisecondsPerFrame() const {
  if (m_count == 0) return 0.0;
  return std::accumulate(m_seconds.begin(), m_seconds.begin() + static_cast<std::ptrdiff_t>(m_count), 0.0) * 1000.0 /
         static_cast<double>(m_count);
}

double FrameTimeStats::FramesPerSecond() const {
  const double ms = MillisecondsPerFrame();
  // Inverts the mean time instead of averaging rates: 10 ms and 30 ms give 20 ms, hence 50 fps.
  return ms > 0.0 ? 1000.0 / ms : 0.0;
}

double FrameTimeStats::LongestMilliseconds() const {
  if (m_count == 0) return 0.0;
  return *std::max_element(m_seconds.begin(), m_seconds.begin() + static_cast<std::ptrdiff_t>(m_count)) * 1000.0;
}

}  // namespace engine::desktop
