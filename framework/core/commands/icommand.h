#pragma once
// A command: an operation that may finish later and then reports, once per run, that
// it has finished, with a success flag. Commands live in std::shared_ptr. A composite
// holds a running child only until the child completes, so a command must stay alive
// while it raises Completed (AbstractCommand does).
#include <functional>
#include <string>

#include "platform/rx/event.h"

namespace Vesko::Core::Commands {

class ICommand {
 public:
  // Receives the command that finished and its result (true for success).
  using CompletedHandler = std::function<void(ICommand&, bool)>;

  virtual ~ICommand() = default;

  // The Completed event: subscribe and unsubscribe.
  virtual rx::EventToken SubscribeCompleted(CompletedHandler handler) = 0;
  virtual bool UnsubscribeCompleted(rx::EventToken token) = 0;
  // Starts the command.
  virtual void Execute() = 0;

  // The command's text form for messages: its run-time class's full name with its
  // namespace, dotted ("Vesko.Core.Commands.custom.ActionCommand"), unless a class
  // gives another.
  virtual std::string ToString() const;
};

}  // namespace Vesko::Core::Commands
