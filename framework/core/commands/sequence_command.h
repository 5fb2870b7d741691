#pragma once
// Runs its children one after another: completes with true after the last one
// succeeded, or with false at the first one that fails (the rest stay queued).
#include <deque>
#include <memory>

#include "framework/core/commands/macro_command.h"
#include "platform/di/factory.h"

namespace Modules::Core::Modules::Scripts::Commands {

class SequenceCommand final : public MacroCommand {
 public:
  class Factory;

  // Appends command to the end of the queue.
  void Add(std::shared_ptr<Vesko::Core::Commands::ICommand> command) override;
  // Runs the next child; an empty queue completes at once with true.
  void Execute() override;

 private:
  void RunNextCommand();
  void OnCommandCompleted(Vesko::Core::Commands::ICommand& command, bool result, rx::EventToken subscription);

  std::deque<std::shared_ptr<Vesko::Core::Commands::ICommand>> _commands;
};

// Container-made: each Create makes a new, empty sequence.
class SequenceCommand::Factory final : public di::Factory<SequenceCommand> {};

}  // namespace Modules::Core::Modules::Scripts::Commands
