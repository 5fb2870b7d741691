#include "framework/core/commands/sequence_command.h"

#include <utility>

#include "engine/core/log.h"

namespace Modules::Core::Modules::Scripts::Commands {

using Vesko::Core::Commands::ICommand;

void SequenceCommand::Add(std::shared_ptr<ICommand> command) { _commands.push_back(std::move(command)); }

void SequenceCommand::Execute() { RunNextCommand(); }

void SequenceCommand::RunNextCommand() {
  if (_commands.empty()) {
    OnCompleted(true);
    return;
  }
  const std::shared_ptr<ICommand> command = _commands.front();
  _commands.pop_front();
  // The handler holds this sequence, so that a child finishing later still finds it.
  auto self = std::static_pointer_cast<SequenceCommand>(shared_from_this());
  auto subscription = std::make_shared<rx::EventToken>();
  *subscription = command->SubscribeCompleted(
      [self, subscription](ICommand& child, bool result) { self->OnCommandCompleted(child, result, *subscription); });
  command->Execute();
}

void SequenceCommand::OnCommandCompleted(ICommand& command, bool result, rx::EventToken subscription) {
  command.UnsubscribeCompleted(subscription);
  if (result) {
    RunNextCommand();
    return;
  }
  engine::Log::Error("Error on execute command " + command.ToString() + ". Sequence command failed.");
  OnCompleted(false);
}

}  // namespace Modules::Core::Modules::Scripts::Commands
