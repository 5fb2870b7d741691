#pragma once
// Base of commands: keeps the completion flag and raises Completed.
#include <memory>

#include "framework/core/commands/icommand.h"
#include "platform/rx/event.h"

namespace Vesko::Core::Commands {

class AbstractCommand : public ICommand, public std::enable_shared_from_this<AbstractCommand> {
 public:
  // True from the first completion report on, whatever its result; never reset.
  bool IsCompleted() const { return m_isCompleted; }

  rx::EventToken SubscribeCompleted(CompletedHandler handler) override;
  bool UnsubscribeCompleted(rx::EventToken token) override;
  void Execute() override = 0;

 protected:
  // The completion report: sets IsCompleted, then raises Completed with (this, result).
  // The command stays alive until every handler has run, even when a handler drops
  // the last reference to it (a composite letting go of its finished child).
  void OnCompleted(bool result);

 private:
  bool m_isCompleted = false;
  // Subscribing replaces the handler list with a compare-and-swap loop.
  rx::Event<ICommand&, bool> m_completed;
};

}  // namespace Vesko::Core::Commands
