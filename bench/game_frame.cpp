// The real game scene: one frame mid-flight on the flight level and on a landing level,
// the flight level's frame again with its rings and rocks copied 10 and 100 times off
// the flight path, a bare Bullet world built from the flight level's colliders flying
// the same stretch as the peer the flight frame is held against, and a reload of the
// scene (the restart button's Scenes::Load(0) and
// the frame that carries it out). Each also counts the heap allocations the measured
// work makes, per frame or per reload, through the counting allocator it links.
//
// A frame's cost depends on where the flight is, so the frame benchmarks time a fixed
// window of frames while the plane is still in the air, each iteration on a fresh game,
// and report the window's mean frame time. Timing open-ended iterations would instead
// run the game on for minutes past its win, and measure a different stretch whenever
// the iteration count changed.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/game_manager.h"
#include "game/flow/progress_keys.h"
#include "game/flow/trigger_tags.h"
#include "tests/support/allocation_counter.h"

namespace {

constexpr int WINDOW_FRAMES = 500;      // the measured stretch of flight, about eight seconds
constexpr int WINDOW_GAMES = 8;         // fresh games, one window each, per repetition
constexpr float COPY_SPACING = 150.0f;  // sideways between copies of a static trigger

// The engine on the game scene at a stored level, with one stroke drawn along the
// bottom of the pad (length in pixels of the 540 x 960 screen) and flown for a while.
class GameInFlight {
 public:
  // With copies above 1, the level's rings and rocks stand that many times over, each
  // copy moved sideways far off the flight path.
  GameInFlight(int level, float strokePixels, int flightFrames, int copies = 1) {
    std::filesystem::remove(m_prefs);
    engine::EngineConfig config;
    config.prefsPath = m_prefs;
    m_engine = std::make_unique<engine::Engine>(config);
    m_engine->GetPrefs().SetInt(LEVEL_KEY, level);
    m_engine->Boot();
    Frames(10);
    CopyStaticTriggers(copies);
    Pointer({20, 20}, true);
    Pointer({20 + strokePixels, 20}, true);
    Pointer({20 + strokePixels, 20}, false);
    Frames(flightFrames);
  }
  ~GameInFlight() {
    m_engine.reset();
    std::filesystem::remove(m_prefs);
  }
  engine::Engine& Engine() { return *m_engine; }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) m_engine->Frame(engine::Time::kSteadyFrameSeconds);
  }

 private:
  void CopyStaticTriggers(int copies) {
    std::vector<engine::SceneObject*> originals;
    engine::World& world = m_engine->GetWorld();
    CollectTagged(world.Find("World")->GetTransform(), originals);
    for (engine::SceneObject* original : originals)
      for (int copy = 1; copy < copies; ++copy) {
        const glm::vec3 at =
            original->GetTransform().Position() + glm::vec3(COPY_SPACING * static_cast<float>(copy), 0.0f, 0.0f);
        world.Instantiate(*original, at, original->GetTransform().Rotation(), original->GetTransform().Parent());
      }
  }
  static void CollectTagged(engine::Transform& transform, std::vector<engine::SceneObject*>& found) {
    engine::SceneObject& object = transform.Owner();
    if (object.CompareTag(TriggerTag::RING) || object.CompareTag(TriggerTag::ROCK)) found.push_back(&object);
    for (engine::Transform* child : transform.Children()) CollectTagged(*child, found);
  }
  void Pointer(glm::vec2 at, bool held) {
    m_engine->device.SetPointer(at, held);
    m_engine->Frame(engine::Time::kSteadyFrameSeconds);
  }
  // Named after the process: benchmarks of other checkouts may run at the same time.
  const std::filesystem::path m_prefs =
      std::filesystem::temp_directory_path() / ("wingline-bench-game-prefs-" + std::to_string(getpid()) + ".sqlite");
  std::unique_ptr<engine::Engine> m_engine;
};

// A window of frames from a given point of one stroke's flight on a level, timed on
// fresh games and reported per frame. The window must end before the attempt does, so
// that every measured frame is one of a plane in flight.
void MeasureFlightWindow(benchmark::State& state, int level, float strokePixels, int flightFrames, int copies = 1) {
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    GameInFlight game(level, strokePixels, flightFrames, copies);
    const std::uint64_t before = testing_support::AllocationsSoFar();
    const auto began = std::chrono::steady_clock::now();
    game.Frames(WINDOW_FRAMES);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
    allocations += testing_support::AllocationsSoFar() - before;
    state.SetIterationTime(spent.count() / WINDOW_FRAMES);
    if (GameManager::Instance()->AttemptOver()) {
      state.SkipWithError("the attempt ended inside the measured window");
      return;
    }
  }
  state.counters["allocs"] =
      static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * WINDOW_FRAMES);
}

void BM_GameFrameFlight(benchmark::State& state) {
  // The climb over the rocks: the window lies between the stroke and the finish.
  MeasureFlightWindow(state, 0, 384.5f, 300);
}

// The same stretch of the flight level with its rings and rocks copied state.range(0)
// times: a static trigger that nothing touches should cost nothing per step.
void BM_GameFrameFlightStaticCopies(benchmark::State& state) {
  MeasureFlightWindow(state, 0, 384.5f, 300, static_cast<int>(state.range(0)));
}

// The peer of the flight frame: a bare Bullet world (the default collision
// configuration, a dynamic bounding volume tree and a discrete dynamics world) holding
// one static box per collider of the flight level (its world bounds) and one kinematic
// box for the plane, which each frame takes the pose the plane has in the game's own
// window and steps the world at the engine's fixed step, then reads the pairs found.
class BareBulletPeer {
 public:
  BareBulletPeer()
      : m_dispatcher(&m_configuration), m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration) {}
  ~BareBulletPeer() {
    for (auto& object : m_objects) m_world.removeCollisionObject(object.get());
  }
  BareBulletPeer(const BareBulletPeer&) = delete;
  BareBulletPeer& operator=(const BareBulletPeer&) = delete;

  void AddBox(const engine::Bounds& bounds, bool kinematic) {
    auto& shape = m_shapes.emplace_back(std::make_unique<btBoxShape>(ToBullet(bounds.extents)));
    auto& object = m_objects.emplace_back(std::make_unique<btCollisionObject>());
    object->setCollisionShape(shape.get());
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(bounds.center)));
    object->setCollisionFlags(kinematic
                                  ? btCollisionObject::CF_KINEMATIC_OBJECT
                                  : btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) {
      object->setActivationState(DISABLE_DEACTIVATION);
      m_mover = object.get();
    }
    m_world.addCollisionObject(object.get(),
                               kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter,
                               kinematic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::KinematicFilter);
  }
  // One frame: the plane where it is, the world stepped, the pairs counted.
  std::size_t Frame(const glm::vec3& plane) {
    m_mover->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(plane)));
    m_world.stepSimulation(static_cast<btScalar>(engine::Time::kSteadyFrameSeconds), 1, engine::Time::FixedDeltaTime());
    return static_cast<std::size_t>(m_broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
  }

 private:
  static btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }

  btDefaultCollisionConfiguration m_configuration;
  btCollisionDispatcher m_dispatcher;
  btDbvtBroadphase m_broadphase;
  btSequentialImpulseConstraintSolver m_solver;
  btDiscreteDynamicsWorld m_world;
  std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
  std::vector<std::unique_ptr<btCollisionObject>> m_objects;
  btCollisionObject* m_mover = nullptr;
};

void BM_BareBulletFlightPeer(benchmark::State& state) {
  std::size_t pairs = 0;
  for (auto _ : state) {
    GameInFlight game(0, 384.5f, 300);
    BareBulletPeer peer;
    engine::Collider* plane = nullptr;
    for (const auto& object : game.Engine().GetWorld().ActiveScene()->Objects())
      for (const auto& component : object->Components())
        if (auto* collider = dynamic_cast<engine::Collider*>(component.get()); collider && collider->IsSimulated()) {
          const bool moves = static_cast<bool>(collider->AttachedRigidbody());
          if (moves) plane = collider;
          if (!moves || plane == collider) peer.AddBox(collider->WorldBounds(), moves);
        }
    if (!plane) {
      state.SkipWithError("the flight level has no plane");
      return;
    }
    // The plane's path over the game's window, then the peer flies it.
    std::vector<glm::vec3> path;
    for (int frame = 0; frame < WINDOW_FRAMES; ++frame) {
      game.Frames(1);
      path.push_back(plane->WorldBounds().center);
    }
    const auto began = std::chrono::steady_clock::now();
    for (const glm::vec3& at : path) pairs += peer.Frame(at);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
    state.SetIterationTime(spent.count() / WINDOW_FRAMES);
  }
  benchmark::DoNotOptimize(pairs);
}

void BM_GameFrameLanding(benchmark::State& state) {
  // The glide towards the beach strip: the window starts after the ring's parachutists
  // have jumped and ends before the wheels reach the strip.
  MeasureFlightWindow(state, 1, 248.0f, 510);
}

void BM_GameReload(benchmark::State& state) {
  GameInFlight game(0, 384.5f, 300);
  const std::uint64_t before = testing_support::AllocationsSoFar();
  for (auto _ : state) {
    engine::Scenes::Load(0);
    game.Engine().Frame(engine::Time::kSteadyFrameSeconds);
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(testing_support::AllocationsSoFar() - before),
                                                benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_GameFrameFlight)->UseManualTime()->Iterations(WINDOW_GAMES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameFlightStaticCopies)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(WINDOW_GAMES)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletFlightPeer)->UseManualTime()->Iterations(WINDOW_GAMES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameLanding)->UseManualTime()->Iterations(WINDOW_GAMES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameReload)->Unit(benchmark::kMillisecond);
