#include "framework/core/utils/gift_animator_event_listener.h"

#include "engine/core/types.h"

namespace Vesko::Modules::Gift {

bool GiftAnimatorEventListener::HandleMessage(const std::string& name) {
  if (name != "OnGiftOpenFinished") return Component::HandleMessage(name);
  OnGiftOpenFinished();
  return true;
}

void GiftAnimatorEventListener::OnGiftOpenFinished() { OnGiftOpenFinishedEvent.Raise(); }

WINGLINE_REGISTER_COMPONENT(GiftAnimatorEventListener);

}  // namespace Vesko::Modules::Gift
