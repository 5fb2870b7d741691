/*
 * Forwards subscriptions to the Completed event and, on a completion report, sets the flag before
 * raising, so a handler that asks IsCompleted reads true.
 */
#include "framework/core/commands/abstract_command.h"

#include <memory>
#include <utility>

namespace Vesko::Core::Commands {

rx::EventToken AbstractCommand::SubscribeCompleted(CompletedHandler handler) {
  return m_completed.Subscribe(std::move(handler));
}

bool AbstractCommand::UnsubscribeCompleted(rx::EventToken token) { return m_completed.Unsubscribe(token); }

void AbstractCommand::OnCompleted(bool result) {
  // lock gives null instead of throwing when no std::shared_ptr owns the command.
  const std::shared_ptr<AbstractCommand> keepAlive = weak_from_this().lock();
  m_isCompleted = true;
  m_completed.Raise(*this, result);
}

}  // namespace Vesko::Core::Commands
