#pragma once
// Composite commands: a command that runs child commands.
//
// Ownership while running: a composite holds each child it starts until that child
// completes, and each running child's completion handler holds the composite. So a
// running composite needs no other owner: dropped by its caller while running, it
// cancels nothing and goes on to its end, reporting to its Completed subscribers,
// and is freed once no child of it runs any more. A child that never completes keeps
// itself and its composite alive until the program ends; there is no time-out.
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
