#include "framework/core/commands/action_command.h"

#include <memory>

namespace Vesko::Core::Commands::custom {

void ActionCommand::Execute() {
  if (!m_action) return;
  // The callback holds the command, so work that finishes later keeps it alive.
  auto self = std::static_pointer_cast<ActionCommand>(shared_from_this());
  m_action([self](bool result) { self->OnCompleted(result); });
}

}  // namespace Vesko::Core::Commands::custom
