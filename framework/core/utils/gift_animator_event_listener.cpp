/*
 * Turns a message that arrives by name into an event and reports it handled; other names go on to
 * the base class.
 */
#include "framework/core/utils/gift_animator_event_listener.h"

namespace Vesko::Modules::Gift {

bool GiftAnimatorEventListener::HandleMessage(const std::string& name) {
  if (name != "OnGiftOpenFinished") return Component::HandleMessage(name);
  OnGiftOpenFinished();
  return true;
}

void GiftAnimatorEventListener::OnGiftOpenFinished() { OnGiftOpenFinishedEvent.Raise(); }

}  // namespace Vesko::Modules::Gift
