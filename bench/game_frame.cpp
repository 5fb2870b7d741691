// The real game scene: one frame mid-flight on the flight level (Flight) and on a landing
// level (LandingBeach), named since levels are added and moved; the flight level's frame
// again with its rings and rocks copied 10 and 100 times off the flight path; a bare
// Bullet world built from the flight level's colliders flying the same stretch, as the
// peer the flight frame is held against; every level flown along its committed winning
// replay; and a reload of the scene (the restart button's Scenes::Load(0) and the frame
// that carries it out). Each also counts the heap allocations the measured
// work makes, per frame or per reload, through the counting allocator it links.
//
// A frame's cost depends on where the flight is, so the frame benchmarks time a fixed
// window of frames while the plane is still in the air, each iteration on a fresh game,
// and report the window's mean frame time. Timing open-ended iterations would instead
// run the game on for minutes past its win, and measure a different stretch whenever
// the iteration count changed.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/replay_file.h"
#include "app/replay_player.h"
#include "bench/support/booted_game.h"

#include "engine/core/engine.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/game_manager.h"
#include "game/flow/trigger_tags.h"
#include "tests/support/allocation_counter.h"

namespace {

constexpr int WINDOW_FRAMES = 500;      // the measured stretch of flight, about eight seconds
constexpr int WINDOW_GAMES = 8;         // fresh games, one window each, per repetition
constexpr float COPY_SPACING = 150.0f;  // sideways between copies of a static trigger
// How long a level's replay is flown past its last entry, at most, for its outcome.
constexpr long REPLAY_TAIL_FRAMES = 75L * engine::Time::kSteadyFrameRate;

using bench_support::BootedGame;
using bench_support::LevelIndex;
using bench_support::LevelNames;

// A booted game with one stroke drawn along the bottom of the pad (length in pixels of
// the 540 x 960 screen) and flown for a while.
class GameInFlight : public BootedGame {
 public:
  // With copies above 1, the level's rings and rocks stand that many times over, each
  // copy moved sideways far off the flight path.
  GameInFlight(const std::string& level, float strokePixels, int flightFrames, int copies = 1)
      : BootedGame(LevelIndex(level)) {
    Frames(10);
    CopyStaticTriggers(copies);
    Pointer({20, 20}, true);
    Pointer({20 + strokePixels, 20}, true);
    Pointer({20 + strokePixels, 20}, false);
    Frames(flightFrames);
  }

 private:
  void CopyStaticTriggers(int copies) {
    std::vector<engine::SceneObject*> originals;
    engine::World& world = Engine().GetWorld();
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
    Engine().device.SetPointer(at, held);
    Engine().Frame(engine::Time::kSteadyFrameSeconds);
  }
};

// The measured frames, apart so that a profiler can count them alone:
//   valgrind --tool=callgrind --toggle-collect='*FlyTheWindow*' bench_game_frame
[[gnu::noinline]] void FlyTheWindow(BootedGame& game) { game.Frames(WINDOW_FRAMES); }

// A window of frames from a given point of one stroke's flight on a level, timed on
// fresh games and reported per frame. The window must end before the attempt does, so
// that every measured frame is one of a plane in flight.
void MeasureFlightWindow(benchmark::State& state, const std::string& level, float strokePixels, int flightFrames,
                         int copies = 1) {
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    GameInFlight game(level, strokePixels, flightFrames, copies);
    const std::uint64_t before = testing_support::AllocationsSoFar();
    const auto began = std::chrono::steady_clock::now();
    FlyTheWindow(game);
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
  MeasureFlightWindow(state, "Flight", 384.5f, 300);
}

// The same stretch of the flight level with its rings and rocks copied state.range(0)
// times: a static trigger that nothing touches should cost nothing per step.
void BM_GameFrameFlightStaticCopies(benchmark::State& state) {
  MeasureFlightWindow(state, "Flight", 384.5f, 300, static_cast<int>(state.range(0)));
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
  // One frame: the plane where it is, the world stepped, the pairs counted (apart, as
  // FlyTheWindow is, for a profiler: --toggle-collect='*BareBulletPeer::Frame*').
  [[gnu::noinline]] std::size_t Frame(const glm::vec3& plane) {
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
    GameInFlight game("Flight", 384.5f, 300);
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
  MeasureFlightWindow(state, "LandingBeach", 248.0f, 510);
}

// Every level of the game scene flown along its committed winning replay
// (levelNN-NAME.json), the heap allocations of every frame counted from the replay's
// first press on the pad to the frame before the attempt's outcome (which stores the
// progress). Reported per level as allocations per frame, and "allocs" the most of any
// level; "frames" counts the frames counted over all levels.
void BM_GameEveryLevelAlongItsReplay(benchmark::State& state) {
  const std::filesystem::path replays = WINGLINE_LEVEL_REPLAYS_DIR;
  const std::vector<std::string>& names = LevelNames();
  std::vector<std::uint64_t> allocations(names.size(), 0);
  std::vector<std::uint64_t> frames(names.size(), 0);
  for (auto _ : state) {
    for (std::size_t level = 0; level < names.size(); ++level) {
      char file[96];
      std::snprintf(file, sizeof(file), "level%02zu-%s.json", level, names[level].c_str());
      const app::Replay replay = app::ReadReplayFile(replays / file);
      const auto press =
          std::find_if(replay.pointer.begin(), replay.pointer.end(), [](const auto& p) { return p.held; });
      if (press == replay.pointer.end() || replay.screenWidth != engine::DEFAULT_SCREEN_WIDTH ||
          replay.screenHeight != engine::DEFAULT_SCREEN_HEIGHT) {
        state.SkipWithError((std::string(file) + ": no press on the pad, or a screen of its own").c_str());
        return;
      }
      app::ReplayPlayer player(replay);
      BootedGame game(static_cast<int>(level));
      engine::Engine& e = game.Engine();
      const GameManager& manager = *GameManager::Instance();
      for (long frame = 0; frame <= app::LastFrame(replay) + REPLAY_TAIL_FRAMES; ++frame) {
        player.Feed(frame, e.device);
        const std::uint64_t before = testing_support::AllocationsSoFar();
        e.Frame(engine::Time::kSteadyFrameSeconds);
        if (manager.AttemptOver()) break;
        if (frame < press->frame) continue;
        allocations[level] += testing_support::AllocationsSoFar() - before;
        ++frames[level];
      }
      if (!manager.AttemptWon()) {
        state.SkipWithError((std::string(file) + ": the replay no longer wins its level").c_str());
        return;
      }
    }
  }
  double most = 0.0;
  for (std::size_t level = 0; level < names.size(); ++level) {
    const double perFrame =
        static_cast<double>(allocations[level]) / static_cast<double>(std::max<std::uint64_t>(frames[level], 1));
    state.counters[names[level]] = perFrame;
    most = std::max(most, perFrame);
  }
  state.counters["allocs"] = most;
  state.counters["frames"] = static_cast<double>(std::accumulate(frames.begin(), frames.end(), std::uint64_t{0}));
}

void BM_GameReload(benchmark::State& state) {
  GameInFlight game("Flight", 384.5f, 300);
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
BENCHMARK(BM_GameEveryLevelAlongItsReplay)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameReload)->Unit(benchmark::kMillisecond);
