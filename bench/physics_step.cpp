// One physics fixed step with 50 static triggers and 5 moving bodies (four dynamic
// gliders and one kinematic body moved by its transform, like the plane) that keep
// crossing the triggers, so every step has pairs entering and leaving.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

constexpr int TRIGGER_ROWS = 5;
constexpr int TRIGGERS_PER_ROW = 10;
constexpr float SPACING = 2.0f;
constexpr float START_X = -2.0f;
// With 10 triggers 2 apart this is 20, while the last trigger of a row sits at x = 18, so a mover
// travels 2 units past that centre before it is sent back.
constexpr float END_X = TRIGGERS_PER_ROW * SPACING;
constexpr float SPEED = 15.0f;

void BM_PhysicsFixedStep(benchmark::State& state) {
  engine::Engine engine;
  engine::World& world = engine.GetWorld();
  for (int row = 0; row < TRIGGER_ROWS; ++row)
    for (int i = 0; i < TRIGGERS_PER_ROW; ++i) {
      auto trigger = world.CreateObject("Trigger");
      trigger->SetTag("Ring");
      trigger->GetTransform().SetPosition({static_cast<float>(i) * SPACING, static_cast<float>(row) * SPACING, 0});
      auto box = trigger->AddComponent<engine::BoxCollider>();
      box->SetIsTrigger(true);
    }
  std::vector<engine::Transform*> movers;
  for (int row = 0; row < TRIGGER_ROWS; ++row) {
    auto mover = world.CreateObject("Mover");
    // Each mover runs along the centre line of its own trigger row. The 0.7 stagger starts row 4
    // at x = 0.8 against -2 for row 0, so the crossings are spread over different steps.
    mover->GetTransform().SetPosition({START_X + static_cast<float>(row) * 0.7f, static_cast<float>(row) * SPACING, 0});
    auto body = mover->AddComponent<engine::Rigidbody>();
    if (row == 0) {
      // The timed loop moves this body as movers[0], so the kinematic one has to stay in row 0.
      body->SetIsKinematic(true);
    } else {
      body->SetUseGravity(false);
      body->SetVelocity({SPEED, 0, 0});
    }
    mover->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    movers.push_back(&mover->GetTransform());
  }
  engine::PhysicsSystem& physics = engine::PhysicsSystem::Current();
  // Distance per fixed step at SPEED, which keeps the kinematic mover level with the dynamic ones.
  const float kinematicStep = SPEED * engine::Time::FixedDeltaTime();

  for (auto _ : state) {
    movers[0]->Translate({kinematicStep, 0, 0}, engine::Space::World);
    for (engine::Transform* mover : movers) {
      glm::vec3 position = mover->Position();
      // The wrap changes only the position; the loop never sets a velocity again.
      if (position.x > END_X) {
        position.x = START_X;
        mover->SetPosition(position);
      }
    }
    physics.FixedStep();
  }
  // Read once after the loop, so it shows the pairs after the last step, not an average.
  state.counters["pairs"] = static_cast<double>(physics.TriggerPairCount());
}
BENCHMARK(BM_PhysicsFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace
