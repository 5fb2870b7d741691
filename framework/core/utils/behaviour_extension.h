#pragma once
// Stopping a routine through a handle that may be empty.
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Vesko::Core::Utils {

class BehaviourExtension {
 public:
  BehaviourExtension() = delete;

  // Stops routine on behaviour, which started it, and clears the handle; an empty
  // handle is left alone.
  static void TryStopRoutine(engine::Component& behaviour, engine::RoutineHandle& routine);
};

}  // namespace Vesko::Core::Utils
