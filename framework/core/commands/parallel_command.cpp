#include "framework/core/commands/parallel_command.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace Modules::Core::Modules::Scripts::Commands {

using Vesko::Core::Commands::ICommand;

void ParallelCommand::Add(std::shared_ptr<ICommand> command) { _commands.push_back(std::move(command)); }

void ParallelCommand::Execute() {
  if (_commands.empty()) {
    OnCompleted(true);
    return;
  }
  // A copy: a child may complete, and leave the list, during its own Execute.
  const std::vector<std::shared_ptr<ICommand>> commands = _commands;
  // The handler holds this command, so that a child finishing later still finds it.
  auto self = std::static_pointer_cast<ParallelCommand>(shared_from_this());
  for (const auto& command : commands) {
    auto subscription = std::make_shared<rx::EventToken>();
    *subscription = command->SubscribeCompleted(
        [self, subscription](ICommand& child, bool result) { self->OnCommandCompleted(child, result, *subscription); });
    command->Execute();
  }
}

void ParallelCommand::OnCommandCompleted(ICommand& command, bool result, rx::EventToken subscription) {
  command.UnsubscribeCompleted(subscription);
  if (!result) {
    engine::Log::Error("Error on execute command " + command.ToString() + ". Parallel command failed.");
    OnCompleted(false);
    return;
  }
  const auto listed = std::find_if(_commands.begin(), _commands.end(),
                                   [&command](const auto& child) { return child.get() == &command; });
  if (listed != _commands.end()) _commands.erase(listed);
  if (_commands.empty()) OnCompleted(true);
}

}  // namespace Modules::Core::Modules::Scripts::Commands
