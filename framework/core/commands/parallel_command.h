#pragma once
// Starts all its children at once: completes with true once every child has
// succeeded, and with false each time a child fails (a failed child stays listed, so
// the command never completes with true after a failure).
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
  // A listed child. While it runs, its own work keeps it alive and the list only
  // watches it: the child's handler holds this command, so a strong hold both ways
  // would keep a child that never finishes, and this command, alive for ever.
  struct Child {
    std::shared_ptr<Vesko::Core::Commands::ICommand> held;  // empty while running
    std::weak_ptr<Vesko::Core::Commands::ICommand> command;
  };

  void OnCommandCompleted(Vesko::Core::Commands::ICommand& command, bool result, rx::EventToken subscription);
  std::vector<Child>::iterator Find(const Vesko::Core::Commands::ICommand& command);

  std::vector<Child> _commands;
};

// Container-made: each Create makes a new, empty parallel command.
class ParallelCommand::Factory final : public di::Factory<ParallelCommand> {};

}  // namespace Modules::Core::Modules::Scripts::Commands
