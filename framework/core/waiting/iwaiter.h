#pragma once
// A piece of start-up work that the application waits for, as a command.
#include <memory>

#include "framework/core/commands/abstract_command.h"

namespace Vesko::Core::Interfaces {

class IWaiter {
 public:
  virtual ~IWaiter() = default;
  // The waiter's command, or none when there is nothing to wait for.
  virtual std::shared_ptr<Commands::AbstractCommand> GetWaiter() = 0;
};

}  // namespace Vesko::Core::Interfaces
