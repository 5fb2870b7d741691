#pragma once
// The framework's composition in the engine's life: before the first scene loads, the
// root installer's pre-install hook is subscribed and the project-wide context is
// composed (so the managers it makes exist when scene 0 starts); when the engine ends,
// the context ends with it, so the next engine composes afresh.
namespace Vesko::Core {

class GlobalContextStartup {
 public:
  // Adds the hook and the context's lifetime to every engine made from now on.
  static void Register();
  // The engine's before-first-scene hook.
  static void BeforeFirstScene();
};

}  // namespace Vesko::Core
