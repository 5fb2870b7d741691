/*
 * Checks that shuffling and slicing give new vectors, leave their input alone and refuse ranges
 * that do not fit. Iota makes inputs in which each value equals its index, so an expected slice
 * can be read off its start and length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "framework/core/utils/array_ext.h"

namespace {

using Vesko::Core::Utils::ArrayExt;

std::vector<int> Iota(int count) {
  std::vector<int> values(static_cast<std::size_t>(count));
  std::iota(values.begin(), values.end(), 0);
  return values;
}

TEST(ArrayExtShuffle, ReturnsAPermutationAndLeavesTheInputTest) {
  const std::vector<int> input = Iota(50);
  const std::vector<int> shuffled = ArrayExt::Shuffle(input);
  EXPECT_EQ(input, Iota(50));
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), input.begin(), input.end()));
  EXPECT_NE(shuffled, input);  // one chance in 50! of a false alarm
}

TEST(ArrayExtShuffle, EmptyAndSingleElementArraysGiveCopiesTest) {
  EXPECT_TRUE(ArrayExt::Shuffle(std::vector<std::string>{}).empty());
  const std::vector<std::string> one{"only"};
  const std::vector<std::string> copy = ArrayExt::Shuffle(one);
  EXPECT_EQ(copy, one);
  // Different buffers for a non-empty vector prove a real copy, which equal contents alone would
  // not.
  EXPECT_NE(copy.data(), one.data());
}

TEST(ArrayExtShuffle, SameTickGivesTheSamePermutationTest) {
  // Retries until both calls fall within one millisecond tick.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto before = ArrayExt::MillisecondTick();
    const auto first = ArrayExt::Shuffle(Iota(20));
    const auto second = ArrayExt::Shuffle(Iota(20));
    // Equal readings before and after mean that both shuffles ran in one tick. Otherwise they may
    // have used different ticks and the comparison says nothing, so the attempt is dropped.
    if (ArrayExt::MillisecondTick() != before) continue;
    EXPECT_EQ(first, second);
    return;
  }
  FAIL() << "two shuffles never fell within one tick";
}

TEST(ArrayExtSubArray, CopiesTheRangeTest) {
  const std::vector<int> data = Iota(5);
  EXPECT_EQ(ArrayExt::SubArray(data, 1, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ArrayExt::SubArray(data, 0, 5), data);
  EXPECT_TRUE(ArrayExt::SubArray(data, 2, 0).empty());
  // A start equal to the size is allowed when the length is 0; {6, 0} below is one too far.
  EXPECT_TRUE(ArrayExt::SubArray(data, 5, 0).empty());
  EXPECT_TRUE(ArrayExt::SubArray(std::vector<int>{}, 0, 0).empty());
}

TEST(ArrayExtSubArray, RangesOutsideTheArrayAreArgumentErrorsTest) {
  const std::vector<int> data = Iota(5);
  // {4, 2} would end at 6, past the size of 5. In the last pair, index plus length does not fit in
  // an int, so a check built on that sum could overflow.
  const std::pair<int, int> bad[] = {{-1, 1}, {0, -1}, {0, 6}, {4, 2}, {6, 0}, {1, 2147483647}};
  for (const auto& [index, length] : bad)
    EXPECT_THROW(ArrayExt::SubArray(data, index, length), std::invalid_argument) << index << ", " << length;
}

}  // namespace
