#include "framework/core/commands/abstract_command.h"

#include <utility>

namespace Vesko::Core::Commands {

rx::EventToken AbstractCommand::SubscribeCompleted(CompletedHandler handler) {
  return m_completed.Subscribe(std::move(handler));
}

bool AbstractCommand::UnsubscribeCompleted(rx::EventToken token) { return m_completed.Unsubscribe(token); }

void AbstractCommand::OnCompleted(bool result) {
  m_isCompleted = true;
  m_completed.Raise(*this, result);
}

}  // namespace Vesko::Core::Commands
