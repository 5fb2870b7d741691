#pragma once
// The state of an SDK stand-in belongs to the current engine: it is an engine
// subsystem, so every engine (every test) starts with a fresh SDK.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"

namespace sdk::detail {

// Call once from the platform layer's registration.
template <class State>
void RegisterState() {
  engine::Engine::AddSystemFactory([] { return std::make_unique<State>(); });
}

template <class State>
State& CurrentState(const char* sdkName) {
  auto* state = engine::Engine::Current().GetSystem<State>();
  if (!state)
    throw std::logic_error(std::string("this engine has no ") + sdkName + " (platform::Register was not called)");
  return *state;
}

}  // namespace sdk::detail
