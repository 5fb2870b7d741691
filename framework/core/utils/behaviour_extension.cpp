/*
 * Stops the routine before resetting the caller's handle, so a second call finds it empty and
 * returns at once.
 */
#include "framework/core/utils/behaviour_extension.h"

namespace Vesko::Core::Utils {

void BehaviourExtension::TryStopRoutine(engine::Component& behaviour, engine::RoutineHandle& routine) {
  if (!routine) return;
  behaviour.StopRoutine(routine);
  routine = {};
}

}  // namespace Vesko::Core::Utils
