/*
 * Polls the screen in one routine per component and raises class-wide events on differences. The
 * last size and orientation, the events and the alive flag sit in ClassState, one per engine, so a
 * change stored by one component is no longer a difference for the others. RegisterState has to
 * run before the engine is made, because State() looks the values up among that engine's
 * subsystems.
 */
#include "framework/core/utils/device_change.h"

#include <cmath>
#include <memory>

#include "engine/core/engine.h"

namespace Vesko::Core::Utils {

// Kept as an engine subsystem so that it starts afresh with every engine.
struct DeviceChange::ClassState final : engine::System {
  float checkDelay = 0.5f;
  glm::vec2 resolution{0.0f};
  engine::DeviceOrientation orientation = engine::DeviceOrientation::Unknown;
  bool isAlive = true;
  rx::Event<glm::vec2> onResolutionChange;
  rx::Event<engine::DeviceOrientation> onOrientationChange;
};

namespace {

bool IsReportable(engine::DeviceOrientation orientation) {
  using engine::DeviceOrientation;
  return orientation != DeviceOrientation::Unknown && orientation != DeviceOrientation::FaceUp &&
         orientation != DeviceOrientation::FaceDown;
}
}  // namespace

void DeviceChange::RegisterState() {
  engine::Engine::AddSystemFactory([] { return std::make_unique<ClassState>(); });
}

DeviceChange::ClassState& DeviceChange::State() { return *engine::Engine::Current().GetSystem<ClassState>(); }

float DeviceChange::CheckDelay() { return State().checkDelay; }
void DeviceChange::SetCheckDelay(float seconds) { State().checkDelay = seconds; }
rx::Event<glm::vec2>& DeviceChange::OnResolutionChange() { return State().onResolutionChange; }
rx::Event<engine::DeviceOrientation>& DeviceChange::OnOrientationChange() { return State().onOrientationChange; }

void DeviceChange::OnStart() { StartRoutine(CheckForChange()); }

// The flag is shared, so the other components leave their loops when their current pause ends.
void DeviceChange::OnDestroy() { State().isAlive = false; }

engine::Routine DeviceChange::CheckForChange() {
  ClassState& state = State();
  // Size and orientation at the start are baselines, taken without raising an event.
  state.resolution = {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
  state.orientation = engine::Screen::Orientation();
  const engine::WaitForSeconds pause{state.checkDelay};
  while (state.isAlive) {
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    if (static_cast<int>(std::ceil(state.resolution.x)) != width ||
        static_cast<int>(std::ceil(state.resolution.y)) != height) {
      // Stored before the event goes out, so that a handler or another component's check finds the
      // new size already known.
      state.resolution = {static_cast<float>(width), static_cast<float>(height)};
      state.onResolutionChange.Raise(state.resolution);
    }
    const engine::DeviceOrientation orientation = engine::Screen::Orientation();
    // Unreportable readings leave the stored orientation alone: a device laid flat and lifted
    // again in the same orientation raises nothing.
    if (IsReportable(orientation) && orientation != state.orientation) {
      state.orientation = orientation;
      state.onOrientationChange.Raise(orientation);
    }
    co_await pause;
  }
}

}  // namespace Vesko::Core::Utils
