/*
 * Rounds a length to whole samples: 0.004 s gives 192.
 */
#include "engine/audio/sound.h"

#include <cmath>

namespace engine {

std::size_t Sound::SampleCount(double seconds) {
  return seconds > 0.0 ? static_cast<std::size_t>(std::llround(seconds * SAMPLE_RATE)) : 0;
}

}  // namespace engine
