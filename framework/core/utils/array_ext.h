#pragma once
// Array operations that return new arrays and leave their input as it was.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Vesko::Core::Utils {

class ArrayExt {
 public:
  ArrayExt() = delete;

  // The elements in random order: one random key per element from a generator seeded by
  // the millisecond tick, then a stable sort by key. Two calls within the same tick on
  // arrays of one length therefore give the same permutation.
  template <class T>
  static std::vector<T> Shuffle(const std::vector<T>& array) {
    std::mt19937 generator(MillisecondTick());
    std::vector<std::pair<std::uint32_t, std::size_t>> keys;
    keys.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) keys.emplace_back(generator() >> 1, i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> shuffled;
    shuffled.reserve(array.size());
    for (const auto& key : keys) shuffled.push_back(array[key.second]);
    return shuffled;
  }

  // length elements of data from index on. Raises std::invalid_argument when the range
  // does not lie inside data.
  template <class T>
  static std::vector<T> SubArray(const std::vector<T>& data, int index, int length) {
    const auto size = static_cast<std::int64_t>(data.size());
    if (index < 0 || length < 0 || static_cast<std::int64_t>(index) + length > size)
      throw std::invalid_argument("SubArray: range [" + std::to_string(index) + ", " + std::to_string(index) + " + " +
                                  std::to_string(length) + ") lies outside an array of " + std::to_string(size));
    return std::vector<T>(data.begin() + index, data.begin() + index + length);
  }

  // Milliseconds of the monotonic clock, wrapping at 32 bits.
  static std::uint32_t MillisecondTick() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
};

}  // namespace Vesko::Core::Utils
