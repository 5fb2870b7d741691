#pragma once
// Installers: objects with a binding step that a context runs once while it composes
// its container. Three kinds: code installers (plain objects), asset installers
// (engine assets) and component installers (components, for instance on template
// objects). A context injects an installer before running its binding step.
#include <memory>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "platform/di/container.h"

namespace di {

class Installer {
 public:
  virtual ~Installer() = default;
  virtual void InstallBindings(Container& container) = 0;
};

// Base of code installers, naming their own class so that one installer can install
// another: SignalBusInstaller::Install(container).
template <class TSelf>
class CodeInstaller : public Installer {
 public:
  CodeInstaller() { Injectables::Ensure<TSelf>(); }

  // Makes a TSelf, injects it and runs its binding step.
  static void Install(Container& container) { container.Instantiate<TSelf>()->InstallBindings(container); }
};

class AssetInstaller : public engine::Asset, public Installer {};

class ComponentInstaller : public engine::Component, public Installer {};

}  // namespace di
