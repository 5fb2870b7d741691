#pragma once
// Reports changes of the screen size and of the device orientation through class-wide
// events. Each component checks every CheckDelay seconds from its first frame on; the
// first component to notice a change reports it, once for all. Once any component of
// the class has been destroyed, every component stops checking for the rest of the run.
//
// The class-wide values live with the running engine, so each engine (each run, each
// test) starts from the initial values with no event subscribers.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/routine.h"
#include "platform/rx/event.h"

namespace Vesko::Core::Utils {

class DeviceChange : public engine::Component {
 public:
  // Seconds between two checks (0.5 at first). A component reads it once, when its
  // checks start.
  static float CheckDelay();
  static void SetCheckDelay(float seconds);

  // The new screen size in pixels (width, height).
  static rx::Event<glm::vec2>& OnResolutionChange();
  // The new orientation; undetermined, face up and face down are never reported.
  static rx::Event<engine::DeviceOrientation>& OnOrientationChange();

  // The class-wide values; defined with the component's code. Every engine made after
  // RegisterState holds its own.
  struct ClassState;
  static void RegisterState();

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  static ClassState& State();

  engine::Routine CheckForChange();
};

}  // namespace Vesko::Core::Utils
