/*
 * Runs queued children as a chain: RunNextCommand starts the front child, its Completed handler
 * leads to OnCommandCompleted, and success starts the next. A child moves from _commands to
 * m_running as it starts and leaves m_running on completion. With children A, B and C where B
 * fails, C stays queued, and another Execute would start it.
 */
#include "framework/core/commands/sequence_command.h"

#include <algorithm>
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
  const std::shared_ptr<ICommand> command = std::move(_commands.front());
  _commands.pop_front();
  // Listed before Execute, because a child may complete inside that call and LetGo must find it.
  m_running.push_back(command);
  // The handler holds this sequence, so that a child finishing later still finds it.
  auto self = std::static_pointer_cast<SequenceCommand>(shared_from_this());
  // The token exists only once SubscribeCompleted returns, so the handler reads it through this
  // shared slot, which is filled before the child starts.
  auto subscription = std::make_shared<rx::EventToken>();
  *subscription = command->SubscribeCompleted(
      [self, subscription](ICommand& child, bool result) { self->OnCommandCompleted(child, result, *subscription); });
  command->Execute();
}

void SequenceCommand::OnCommandCompleted(ICommand& command, bool result, rx::EventToken subscription) {
  command.UnsubscribeCompleted(subscription);
  // Keeps the child alive for the ToString call below once m_running has dropped it.
  const std::shared_ptr<ICommand> finished = LetGo(command);
  if (result) {
    RunNextCommand();
    return;
  }
  engine::Log::Error("Error on execute command " + command.ToString() + ". Sequence command failed.");
  OnCompleted(false);
}

std::shared_ptr<ICommand> SequenceCommand::LetGo(const ICommand& command) {
  const auto running = std::find_if(m_running.begin(), m_running.end(),
                                    [&command](const auto& child) { return child.get() == &command; });
  if (running == m_running.end()) return nullptr;
  std::shared_ptr<ICommand> finished = std::move(*running);
  m_running.erase(running);
  return finished;
}

}  // namespace Modules::Core::Modules::Scripts::Commands
