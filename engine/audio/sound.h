#pragma once
// A mono sound held in memory: float samples in [-1, 1] at the engine's one output rate.
#include <cstddef>
#include <vector>

#include "engine/core/time.h"

namespace engine {

struct Sound {
  // Samples per second of every sound, voice and output; a 1/60 s frame is 800 of them.
  static constexpr int SAMPLE_RATE = 48000;
  static constexpr int SAMPLES_PER_FRAME = SAMPLE_RATE / Time::kSteadyFrameRate;

  std::vector<float> samples;

  // Whole samples covering seconds (never negative).
  static std::size_t SampleCount(double seconds);
  double Seconds() const { return static_cast<double>(samples.size()) / SAMPLE_RATE; }
};

}  // namespace engine
