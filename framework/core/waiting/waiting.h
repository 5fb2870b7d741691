#pragma once
// Base of start-up waiter assets, listed in the loader configuration (CoreLoaderConfigs),
// which binds each as an IWaiter and queues it for injection, so a concrete waiter may
// describe injected members. A concrete waiter registers as an asset and, when it
// describes injection, with di::Injectables::Ensure. One that also implements
// IOrder is placed by its order.
#include "engine/core/asset.h"
#include "framework/core/waiting/iwaiter.h"

namespace Vesko::Core::Waiting {

class Waiting : public engine::Asset, public Interfaces::IWaiter {
 public:
  std::shared_ptr<Commands::AbstractCommand> GetWaiter() override = 0;
};

}  // namespace Vesko::Core::Waiting
