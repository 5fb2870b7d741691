/*
 * Keeps one generator state that all callers share, so a draw made anywhere moves the sequence on
 * for everyone. The integer range and the unit float each take one NextUInt, and restoring a saved
 * state replays the same numbers.
 */
#include "engine/core/random.h"

#include <stdexcept>

namespace engine {

namespace {
Random::State DefaultState() {
  Random::State s;
  s.words = {123456789u, 362436069u, 521288629u, 88675123u};
  return s;
}

Random::State& Current() {
  static Random::State state = DefaultState();
  return state;
}
}  // namespace

void Random::ResetState() { Current() = DefaultState(); }

void Random::InitState(std::uint32_t seed) {
  // Mersenne-style expansion of the seed into four non-zero words.
  State s;
  std::uint32_t x = seed;
  for (auto& word : s.words) {
    x = 1812433253u * (x ^ (x >> 30)) + 1u;
    word = x;
  }
  if (s.words == std::array<std::uint32_t, 4>{}) s.words[0] = 1u;
  Current() = s;
}

Random::State Random::GetState() { return Current(); }
void Random::SetState(const State& state) {
  // An all-zero state would give zeros for ever; it cannot come from GetState.
  if (state.words == std::array<std::uint32_t, 4>{}) throw std::invalid_argument("Random::SetState: an all-zero state");
  Current() = state;
}

std::uint32_t Random::NextUInt() {
  auto& w = Current().words;
  std::uint32_t t = w[0] ^ (w[0] << 11);
  w[0] = w[1];
  w[1] = w[2];
  w[2] = w[3];
  w[3] = w[3] ^ (w[3] >> 19) ^ t ^ (t >> 8);
  return w[3];
}

int Random::Range(int first, int second) {
  // Equal bounds return without a draw, so the sequence does not advance and the modulo below
  // never divides by zero.
  if (first == second) return first;
  // Taken in 64 bits because the distance between two ints can exceed int. For Range(5, 2) the
  // span is -3 and the width 3; a draw of 7 gives step 1 and the result 4.
  const std::int64_t span = static_cast<std::int64_t>(second) - first;
  const std::uint64_t width = static_cast<std::uint64_t>(span < 0 ? -span : span);
  const std::int64_t step = static_cast<std::int64_t>(NextUInt() % width);
  return static_cast<int>(span < 0 ? first - step : first + step);
}

// Divides the low 23 bits by their largest value, so both 0 and 1 can come up.
float Random::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
