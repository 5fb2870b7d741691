#pragma once
// Starts all its children at once: completes with true once every child has
// succeeded, and with false each time a child fails (a failed child stays listed, so
// the command never completes with true after a failure). The list holds each child
// until it succeeds (see MacroCommand for a parallel command dropped while it runs).
#include <memory>
#include <vector>

#include "framework/core/commands/macro_command.h"
#include "platform/di/factory.h"

namespace Modules::Core::Modules::Scripts::Commands {

class ParallelCommand final : public MacroCommand {
 public:
  class Factory;

  // Appends command to the list; a child added while the command runs is not started
  // by that run.
  void Add(std::shared_ptr<Vesko::Core::Commands::ICommand> command) override;
  // Starts every listed child in list order; an empty list completes at once with true.
  void Execute() override;

 private:
  void OnCommandCompleted(Vesko::Core::Commands::ICommand& command, bool result, rx::EventToken subscription);

  std::vector<std::shared_ptr<Vesko::Core::Commands::ICommand>> _commands;
};

// Container-made: each Create makes a new, empty parallel command.
class ParallelCommand::Factory final : public di::Factory<ParallelCommand> {};

}  // namespace Modules::Core::Modules::Scripts::Commands
