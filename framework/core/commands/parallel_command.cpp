#include "framework/core/commands/parallel_command.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace Modules::Core::Modules::Scripts::Commands {

using Vesko::Core::Commands::ICommand;

void ParallelCommand::Add(std::shared_ptr<ICommand> command) {
  std::weak_ptr<ICommand> watched = command;
  _commands.push_back({std::move(command), std::move(watched)});
}

void ParallelCommand::Execute() {
  if (_commands.empty()) {
    OnCompleted(true);
    return;
  }
  // A copy: a child may complete, and leave the list, during its own Execute. A child
  // that ran before and was dropped by its own work without finishing cannot start.
  std::vector<std::shared_ptr<ICommand>> commands;
  for (Child& child : _commands) {
    if (auto command = child.command.lock()) commands.push_back(std::move(command));
    child.held.reset();
  }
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
  const auto child = Find(command);
  if (!result) {
    // A failed child stays listed, held again so that a later Execute can rerun it.
    if (child != _commands.end()) child->held = child->command.lock();
    engine::Log::Error("Error on execute command " + command.ToString() + ". Parallel command failed.");
    OnCompleted(false);
    return;
  }
  if (child != _commands.end()) _commands.erase(child);
  if (_commands.empty()) OnCompleted(true);
}

std::vector<ParallelCommand::Child>::iterator ParallelCommand::Find(const ICommand& command) {
  return std::find_if(_commands.begin(), _commands.end(),
                      [&command](const Child& child) { return child.command.lock().get() == &command; });
}

}  // namespace Modules::Core::Modules::Scripts::Commands
