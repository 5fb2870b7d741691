// One whole engine frame (every registered subsystem included) of a scene whose
// components all have per-frame, fixed-step and late callbacks, against the same
// frame of an empty scene. The argument is the number of components.
#include <benchmark/benchmark.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace {

// Moves its object a little every frame, as simple game components do.
class Drifter : public engine::Component {
 protected:
  void OnUpdate() override {
    m_travelled += engine::Time::DeltaTime();
    GetTransform().SetLocalPosition({m_travelled, 0.0f, 0.0f});
  }
  void OnFixedUpdate() override { m_steps += 1; }
  void OnLateUpdate() override { m_late += m_travelled; }

 private:
  float m_travelled = 0.0f;
  int m_steps = 0;
  float m_late = 0.0f;
};

void BM_Frame(benchmark::State& state) {
  engine::EngineConfig config;
  config.prefsPath = "/tmp/wingline-bench-frame-prefs.sqlite";
  engine::Engine engine(config);
  engine::World& world = engine.GetWorld();
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("Drifter")->AddComponent<Drifter>();
  engine.Frame(engine::Time::kSteadyFrameSeconds);  // first-frame callbacks out of the way
  for (auto _ : state) engine.Frame(engine::Time::kSteadyFrameSeconds);
}

BENCHMARK(BM_Frame)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
