#pragma once
// The container's own sub-installer for signals: one SignalBus for the whole container.
#include "platform/di/installer.h"
#include "platform/di/signal_bus.h"

namespace di {

class SignalBusInstaller : public CodeInstaller<SignalBusInstaller> {
 public:
  void InstallBindings(Container& container) override { container.Bind<SignalBus>().AsSingle(); }
};

}  // namespace di
