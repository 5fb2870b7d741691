// A particle burst: particles fly from where it is, fall with gravity and fade, all
// from the time it was played; a looping one keeps giving off particles; one that
// waits shows nothing until it is played. The engine's random generator is untouched.
#include <gtest/gtest.h>

#include "engine/core/fields.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/particle_burst.h"
#include "support/engine_fixture.h"

namespace {

// Burst fields name no objects and no assets.
class NoReferences : public engine::ReadContext {
 public:
  engine::Ref<engine::SceneObject> ResolveObject(const std::string&) override { return nullptr; }
  std::shared_ptr<engine::Asset> ResolveAsset(const std::string&, const std::type_info&) override { return nullptr; }
};

class ParticleBurstTest : public testing_support::EngineTest {
 protected:
  // The position (10, 20, 30) is the point the tests measure distances from. A burst that plays on
  // enable starts at the last SetActive(true), when its count and lifetime are already in place.
  engine::Ref<engine::ParticleBurst> MakeBurst(const char* fields) {
    auto object = engine_->GetWorld().CreateObject("Burst");
    object->GetTransform().SetPosition({10, 20, 30});
    // Its fields are read before it is enabled, as a scene's are.
    object->SetActive(false);
    auto burst = object->AddComponent<engine::ParticleBurst>();
    NoReferences context;
    engine::ReadFields(engine::DescribeFieldsOf<engine::ParticleBurst>(), burst.Get(), engine::Json::parse(fields),
                       context);
    object->SetActive(true);
    return burst;
  }
};

TEST_F(ParticleBurstTest, ParticlesFlyFromThePlayedMomentFallAndFade) {
  engine::Random::InitState(7);
  // The state is taken before the burst is made, so a draw from the shared generator while
  // enabling, starting or evaluating particles would show in the comparison at the end.
  const auto before = engine::Random::GetState();
  auto burst = MakeBurst(R"({"count": 40, "lifetime": 2, "speed": 10, "gravity": 9.8,
                              "endColor": [1, 1, 1, 0], "size": [2, 1]})");
  const double start = burst->StartedAt();
  // Times are relative to the start, so a negative t asks about a moment before the burst was
  // played.
  const auto at = [&](int i, double t) { return burst->At(i, start + t); };
  ASSERT_TRUE(at(0, 0.0));
  EXPECT_NEAR(glm::distance(at(0, 0.0)->position, glm::vec3(10, 20, 30)), 0.0f, 1e-4f) << "born where it is";
  float spread = 0.0f;
  for (int i = 0; i < burst->Count(); ++i) {
    const auto p = at(i, 1.0);
    ASSERT_TRUE(p);
    // After one second gravity has pulled a particle down by half of 9.8, which is 4.9 units.
    // Adding that back leaves the distance flown on its own speed, at most 10 units.
    const float reach = glm::distance(p->position + glm::vec3(0, 4.9f, 0), glm::vec3(10, 20, 30));
    EXPECT_LE(reach, 10.0f + 1e-3f) << i << ": no faster than its speed, once gravity is taken out";
    spread = std::max(spread, reach);
    EXPECT_NEAR(p->color.a, 0.5f, 1e-4f) << "halfway through its life, half faded";
    EXPECT_NEAR(p->size, 1.5f, 1e-4f);
    EXPECT_FALSE(at(i, 2.0)) << "gone at the end of its life";
    EXPECT_FALSE(at(i, -0.1)) << "not before it was played";
  }
  // The upper bound alone would also pass for particles that stand still, so the farthest one must
  // get more than half of the possible 10 units.
  EXPECT_GT(spread, 5.0f) << "they fly out";
  EXPECT_EQ(engine::Random::GetState(), before);
}

TEST_F(ParticleBurstTest, ALoopingBurstKeepsGivingOffParticlesAndAWaitingOneWaitsForPlay) {
  auto smoke = MakeBurst(R"({"count": 10, "lifetime": 1, "loop": true})");
  const auto alive = [](const engine::ParticleBurst& b, double t) {
    int n = 0;
    for (int i = 0; i < b.Count(); ++i) n += b.At(i, b.StartedAt() + t) ? 1 : 0;
    return n;
  };
  // Ten births over a life of 1 second come 0.1 seconds apart, so after 0.05 seconds one particle
  // is out.
  EXPECT_EQ(alive(*smoke, 0.05), 1) << "births spread over one life";
  EXPECT_EQ(alive(*smoke, 5.55), 10) << "and go on, one life after another";

  auto sparks = MakeBurst(R"({"count": 10, "lifetime": 1, "playOnEnable": false})");
  EXPECT_EQ(alive(*sparks, 0.1), 0);
  // Frames pass first so that the clock has left the moment of enabling; StartedAt must then match
  // the moment of Play.
  RunFrames(6);
  sparks->Play();
  EXPECT_NEAR(sparks->StartedAt(), engine::Time::Now(), 1e-9);
  EXPECT_EQ(alive(*sparks, 0.1), 10);
}

TEST_F(ParticleBurstTest, ACountOutOfRangeIsClamped) {
  // A negative count becomes 0, so loops up to Count() do nothing.
  EXPECT_EQ(MakeBurst(R"({"count": -3})")->Count(), 0);
  EXPECT_EQ(MakeBurst(R"({"count": 100000})")->Count(), engine::ParticleBurst::MAX_PARTICLES);
}

}  // namespace
