#pragma once
// Relays the animation event that ends the gift-opening animation: an animator on the
// same object calls "OnGiftOpenFinished" by name, and the component raises
// OnGiftOpenFinishedEvent.
#include <string>

#include "engine/core/component.h"
#include "platform/rx/event.h"

namespace Vesko::Modules::Gift {

class GiftAnimatorEventListener : public engine::Component {
 public:
  rx::Event<> OnGiftOpenFinishedEvent;

  bool HandleMessage(const std::string& name) override;

 private:
  void OnGiftOpenFinished();
};

}  // namespace Vesko::Modules::Gift
