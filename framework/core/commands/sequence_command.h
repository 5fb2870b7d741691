#pragma once
// Runs its children one after another: completes with true after the last one
// succeeded, or with false at the first one that fails (the rest stay queued). A
// child leaves the queue when it starts and is held until it completes (see
// MacroCommand for a sequence dropped while it runs).
#include <deque>
#include <memory>
#include <vector>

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
  // Takes a child that completed out of m_running; the caller's copy is the last hold.
  std::shared_ptr<Vesko::Core::Commands::ICommand> LetGo(const Vesko::Core::Commands::ICommand& command);

  std::deque<std::shared_ptr<Vesko::Core::Commands::ICommand>> _commands;
  // Children started and not yet completed: one, unless Execute is called again
  // while a child runs.
  std::vector<std::shared_ptr<Vesko::Core::Commands::ICommand>> m_running;
};

// Container-made: each Create makes a new, empty sequence.
class SequenceCommand::Factory final : public di::Factory<SequenceCommand> {};

}  // namespace Modules::Core::Modules::Scripts::Commands
