#pragma once
// Composite commands: a command that runs child commands.
#include <cstdint>
#include <memory>

#include "framework/core/commands/abstract_command.h"

namespace Modules::Core::Modules::Scripts::Commands {

enum class MacroCommandType : std::int32_t {
  Sequence = 0,
  Parallel = 1,
};

class MacroCommand : public Vesko::Core::Commands::AbstractCommand {
 public:
  // Collects a child command.
  virtual void Add(std::shared_ptr<Vesko::Core::Commands::ICommand> command) = 0;
};

}  // namespace Modules::Core::Modules::Scripts::Commands
