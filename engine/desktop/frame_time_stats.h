#pragma once
// Frame times of the last second or so, for the frame-time overlay.
#include <array>
#include <cstddef>

namespace engine::desktop {

class FrameTimeStats {
 public:
  static constexpr std::size_t WINDOW = 60;

  void Add(double seconds);
  // Means over the frames kept; 0 before the first frame.
  double FramesPerSecond() const;
  double MillisecondsPerFrame() const;
  double LongestMilliseconds() const;

 private:
  std::array<double, WINDOW> m_seconds{};
  std::size_t m_count = 0;
  std::size_t m_next = 0;
};

}  // namespace engine::desktop
