/*
 * Turns a frame rate into a chain of deadlines and sleeps until each one.
 */
#include "engine/desktop/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace engine::desktop {

// With period 10 and previous 100, now 118 gives 110, which is past and needs no sleep; now 125
// gives 135.
FramePacer::Clock::time_point FramePacer::NextDeadline(Clock::time_point previous, Clock::time_point now,
                                                       Clock::duration period) {
  const Clock::time_point next = previous + period;
  return next + period < now || previous == Clock::time_point{} ? now + period : next;
}

void FramePacer::Wait(int framesPerSecond) {
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(framesPerSecond, 1)));
  m_deadline = NextDeadline(m_deadline, Clock::now(), period);
  std::this_thread::sleep_until(m_deadline);
}

}  // namespace engine::desktop
