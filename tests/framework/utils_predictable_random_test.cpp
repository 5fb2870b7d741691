/*
 * Checks a scope object that seeds the engine's global random generator and puts its earlier state
 * back on leaving. Draw reads that same global generator, so the tests can compare the numbers
 * inside a scope with the sequence around it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "framework/core/utils/predictable_random.h"

namespace {

using Vesko::Core::Utils::PredictableRandom;

std::vector<int> Draw(int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(engine::Random::Range(0, 1000000));
  return values;
}

class PredictableRandomTest : public ::testing::Test {
 protected:
  // A fixed start keeps the sequences, and so the results, the same on each run.
  void SetUp() override { engine::Random::InitState(99); }
};

TEST_F(PredictableRandomTest, SameSeedRepeatsAndTheOuterSequenceContinuesTest) {
  const auto state = engine::Random::GetState();
  // Records six numbers and rewinds. Three draws before the scopes and three after must then give
  // the same six, although ten more were drawn inside the scopes.
  const std::vector<int> undisturbed = Draw(6);
  engine::Random::SetState(state);

  const std::vector<int> before = Draw(3);
  std::vector<int> first;
  {
    PredictableRandom scope(42);
    first = Draw(5);
  }
  std::vector<int> second;
  {
    PredictableRandom scope(42);
    second = Draw(5);
  }
  const std::vector<int> after = Draw(3);

  EXPECT_EQ(first, second);
  std::vector<int> outside = before;
  outside.insert(outside.end(), after.begin(), after.end());
  EXPECT_EQ(outside, undisturbed);
}

TEST_F(PredictableRandomTest, NestedScopesRestoreInReverseOrderTest) {
  const auto outer = engine::Random::GetState();
  {
    PredictableRandom a(1);
    const auto inA = engine::Random::GetState();
    Draw(2);
    const auto afterDrawInA = engine::Random::GetState();
    {
      PredictableRandom b(2);
      Draw(4);
      engine::Random::InitState(777);  // whatever happens inside is undone
    }
    EXPECT_EQ(engine::Random::GetState(), afterDrawInA);
    // Guards against an empty success: the scope must really have changed the state.
    EXPECT_NE(inA, outer);
  }
  EXPECT_EQ(engine::Random::GetState(), outer);
}

TEST_F(PredictableRandomTest, DifferentSeedsGiveDifferentSequencesTest) {
  std::vector<int> one;
  std::vector<int> two;
  {
    PredictableRandom scope(1);
    one = Draw(5);
  }
  {
    // A negative seed is accepted and must not act like its positive twin.
    PredictableRandom scope(-1);
    two = Draw(5);
  }
  EXPECT_NE(one, two);
}

}  // namespace
