#pragma once
// A command whose work is a callback: the work receives a completion callback and
// finishes the command by calling it with its result, at once or later.
#include <functional>

#include "framework/core/commands/abstract_command.h"
#include "platform/di/factory.h"

namespace Vesko::Core::Commands::custom {

class ActionCommand : public AbstractCommand {
 public:
  using CompletionCallback = std::function<void(bool)>;
  using Action = std::function<void(CompletionCallback)>;
  class Factory;

  explicit ActionCommand(Action action) : m_action(std::move(action)) {}

  // Calls the work once with a completion callback bound to this command; without
  // work nothing happens and the command never completes.
  void Execute() override;

 private:
  const Action m_action;
};

// Container-made: makes a new ActionCommand from the work it is given.
class ActionCommand::Factory final : public di::Factory<ActionCommand::Action, ActionCommand> {};

}  // namespace Vesko::Core::Commands::custom
