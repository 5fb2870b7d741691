#pragma once
// Hands out the waiters loader: one sequence of the commands of all start-up waiters.
// The caller executes it and learns from its completion when every waiter is done.
#include <memory>

#include "framework/core/commands/abstract_command.h"

namespace Vesko::Core::Interfaces {

class IWaitersController {
 public:
  virtual ~IWaitersController() = default;
  virtual std::shared_ptr<Commands::AbstractCommand> GetWaitersLoader() = 0;
};

}  // namespace Vesko::Core::Interfaces
