#include "engine/core/engine.h"

#include <stdexcept>

#include "engine/animation/animator_system.h"
#include "engine/core/assets.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/scenes.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// Room for the answers of every subsystem type looked up, so that looking up allocates nothing.
constexpr std::size_t SYSTEM_LOOKUPS_RESERVED = 32;

std::vector<std::function<std::unique_ptr<System>()>>& SystemFactories() {
  static std::vector<std::function<std::unique_ptr<System>()>> factories;
  return factories;
}
std::vector<std::function<void()>>& StartupHooks(StartupPhase phase) {
  static std::vector<std::function<void()>> before;
  static std::vector<std::function<void()>> after;
  return phase == StartupPhase::BeforeFirstScene ? before : after;
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  if (current_) throw std::logic_error("an engine already exists");
  current_ = this;
  Random::ResetState();
  device.SetScreenSize(config_.screenWidth, config_.screenHeight);
  assets_ = std::make_unique<AssetDatabase>(config_.assetsDir);
  world_ = std::make_unique<World>();
  scenes_ = std::make_unique<SceneManager>(*assets_);
  ui_ = std::make_unique<UISystem>();
  physics_ = std::make_unique<PhysicsSystem>();
  animators_ = std::make_unique<AnimatorSystem>();
  systemLookups_.reserve(SYSTEM_LOOKUPS_RESERVED);
  for (const auto& factory : SystemFactories()) AddSystem(factory());
}

Engine::~Engine() {
  // Objects first, while the systems they registered with still exist; then the
  // subsystems, the last made first, so that each may still reach those made before it.
  world_.reset();
  assets_.reset();
  scenes_.reset();
  for (PhaseSystems* phase : {&beforeFrame_, &fixedStep_, &afterUpdate_, &mixSound_}) phase->members.clear();
  while (!systems_.empty()) {
    systemLookups_.clear();
    systems_.pop_back();
  }
  animators_.reset();
  physics_.reset();
  ui_.reset();
  prefs_.reset();
  current_ = nullptr;
}

void Engine::NoEngine() { throw std::logic_error("no engine is running"); }

System* Engine::FindSystem(const std::type_info* type, bool (*isA)(System&)) {
  System* found = nullptr;
  for (auto& system : systems_)
    if (isA(*system)) {
      found = system.get();
      break;
    }
  systemLookups_.emplace_back(type, found);
  return found;
}

void Engine::AddStartupHook(StartupPhase phase, std::function<void()> hook) {
  StartupHooks(phase).push_back(std::move(hook));
}

void Engine::AddSystemFactory(std::function<std::unique_ptr<System>()> factory) {
  SystemFactories().push_back(std::move(factory));
}

void Engine::AddSystem(std::unique_ptr<System> system) {
  for (PhaseSystems* phase : {&beforeFrame_, &fixedStep_, &afterUpdate_, &mixSound_})
    phase->members.push_back(system.get());
  systems_.push_back(std::move(system));
  systemLookups_.clear();
}

PrefsStore& Engine::GetPrefs() {
  if (!prefs_) {
    prefs_ = std::make_unique<PrefsStore>(config_.prefsPath.empty() ? PrefsStore::DefaultPath() : config_.prefsPath,
                                          config_.prefsLockWait);
    prefs_->SetCommitListener(config_.prefsCommitted);
  }
  return *prefs_;
}

void Engine::Boot() {
  for (const auto& hook : StartupHooks(StartupPhase::BeforeFirstScene)) hook();
  scenes_->LoadSceneNow(0);
  for (const auto& hook : StartupHooks(StartupPhase::AfterFirstScene)) hook();
}

void Engine::RunInstalled(PhaseSystems& systems) {
  // A subsystem added meanwhile joins from the next call.
  const std::size_t count = systems.members.size();
  bool leaving = false;
  for (std::size_t i = 0; i < count; ++i) {
    System& system = *systems.members[i];
    (system.*systems.callback)();
    leaving = leaving || (system.unusedPhases_ & systems.phase) != 0;
  }
  if (leaving)
    std::erase_if(systems.members, [&systems](const System* s) { return (s->unusedPhases_ & systems.phase) != 0; });
}

// One frame, in the order it runs. The installed subsystems (the engine's services and
// those of the layers above) take each phase before the engine's own.
void Engine::Frame(double realSeconds) {
  World& world = *world_;
  if (world.InFrame()) throw std::logic_error("Engine::Frame called from inside a frame");
  // A subsystem's exception leaves the frame; the world must not think one still runs.
  struct FrameScope {
    World& world;
    explicit FrameScope(World& w) : world(w) { world.SetInFrame(true); }
    ~FrameScope() { world.SetInFrame(false); }
  } scope(world);

  // ---- time and input: the delta is measured and clamped here, once ----
  clock.BeginFrame(realSeconds);
  device.BeginFrame();
  RunInstalled(beforeFrame_);
  ui_->BeforeFrame();  // pointer presses and releases become clicks

  // ---- simulation: first frames, then every fixed step the accumulator holds ----
  world.RunStarts();
  while (clock.TakeFixedStep()) FixedStep();

  // ---- per-frame logic ----
  world.RunUpdates();
  world.ResumeRoutines();
  RunInstalled(afterUpdate_);  // timers, then tweens
  animators_->AfterUpdate();
  world.RunLateUpdates();

  // ---- sound: the frame's samples are mixed (a window draws after the frame) ----
  RunInstalled(mixSound_);

  // ---- end of frame: deferred destruction, then a pending scene load (and what the
  // new scene's creation callbacks destroyed) ----
  world.RunDeferredDestruction();
  if (scenes_->ProcessPendingLoad()) world.RunDeferredDestruction();
  world.EndFrame();
  clock.EndFrame();
}

void Engine::FixedStep() {
  World& world = *world_;
  clock.inFixedStep = true;
  world.RunFixedUpdates();
  physics_->FixedStep();  // simulation, then trigger enter and leave notifications
  RunInstalled(fixedStep_);
  clock.inFixedStep = false;
  world.RunStarts();  // components created during the step
}

}  // namespace engine
