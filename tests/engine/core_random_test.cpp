// The global random generator: integer ranges in both directions, seeding, state.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/random.h"
#include "support/engine_fixture.h"

namespace {

using engine::Random;

// RestartEngine, used by the last test, comes from the engine fixture; nothing else is added to it
// here.
class RandomTest : public testing_support::EngineTest {};

// Each call moves the one global generator on by count values, so two calls give equal lists only
// if the state was put back in between.
std::vector<std::uint32_t> Draw(int count) {
  std::vector<std::uint32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(Random::NextUInt());
  return values;
}

// The first bound is included and the second excluded, whichever is larger; over many
// draws both ends of the range come up.
TEST_F(RandomTest, IntegerRangesIncludeTheFirstBoundAndExcludeTheSecond) {
  struct Case {
    int first, second, low, high;
  };
  // With the larger bound first the range runs downwards: Range(3, -3) gives 3 down to -2. Equal
  // bounds give that bound.
  for (const Case& c : {Case{90, 120, 90, 119}, Case{-90, -120, -119, -90}, Case{0, 2, 0, 1}, Case{0, 1, 0, 0},
                        Case{5, 5, 5, 5}, Case{3, -3, -2, 3}, Case{-1, 1, -1, 0}}) {
    SCOPED_TRACE(testing::Message() << "Range(" << c.first << ", " << c.second << ")");
    std::set<int> seen;
    // The widest case has 30 values, so missing one in 5000 draws is practically impossible.
    for (int i = 0; i < 5000; ++i) {
      const int value = Random::Range(c.first, c.second);
      ASSERT_GE(value, c.low);
      ASSERT_LE(value, c.high);
      seen.insert(value);
    }
    EXPECT_EQ(*seen.begin(), c.low);
    EXPECT_EQ(*seen.rbegin(), c.high);
    // 119 - 90 + 1 = 30 distinct values within the checked ends means there is no gap.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.high - c.low + 1));
  }
}

TEST_F(RandomTest, TheWidestRangeDoesNotOverflow) {
  for (int i = 0; i < 1000; ++i) {
    // INT_MAX - INT_MIN does not fit in an int, so a span computed in int would overflow.
    const int up = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(up, INT_MAX);
    const int down = Random::Range(INT_MAX, INT_MIN);
    EXPECT_GT(down, INT_MIN);
  }
}

TEST_F(RandomTest, FloatRangesIncludeBothBounds) {
  for (int i = 0; i < 5000; ++i) {
    const float value = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(value, -2.0f);
    ASSERT_LE(value, 3.0f);
    const float unit = Random::Value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
  }
}

TEST_F(RandomTest, SeedingRepeatsTheSequence) {
  Random::InitState(42);
  const auto first = Draw(20);
  Random::InitState(42);
  EXPECT_EQ(Draw(20), first);
  Random::InitState(43);
  EXPECT_NE(Draw(20), first);
  Random::InitState(0);
  EXPECT_NE(Draw(1)[0], 0u);
}

TEST_F(RandomTest, RestoringTheStateRepeatsTheSequence) {
  // Moves off the starting state, so the saved state is one from mid-sequence.
  Draw(7);
  const Random::State saved = Random::GetState();
  const auto ints = Draw(10);
  const int range = Random::Range(0, 1000);
  Random::SetState(saved);
  EXPECT_EQ(Draw(10), ints);
  EXPECT_EQ(Random::Range(0, 1000), range);
  EXPECT_THROW(Random::SetState(Random::State{}), std::invalid_argument);
}

TEST_F(RandomTest, EveryEngineStartsFromTheSameState) {
  const auto first = Draw(5);
  // Without a reset the second list would begin with the sixth value.
  RestartEngine();
  EXPECT_EQ(Draw(5), first);
}

}  // namespace
