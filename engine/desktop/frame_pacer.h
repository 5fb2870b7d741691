#pragma once
// Keeps frames to a target rate by sleeping to each frame's deadline. Deadlines follow
// one another by exactly one period, so short sleeps do not add up to drift; a frame
// that ran more than a period late starts the count again from now.
#include <chrono>

namespace engine::desktop {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Sleeps until the next frame's deadline at framesPerSecond.
  void Wait(int framesPerSecond);

  static Clock::time_point NextDeadline(Clock::time_point previous, Clock::time_point now, Clock::duration period);

 private:
  Clock::time_point m_deadline{};
};

}  // namespace engine::desktop
