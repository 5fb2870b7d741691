#pragma once
// An event of the ads service as others see it: they may subscribe and unsubscribe
// (from any thread, see rx::Event); only the service raises it.
#include <utility>

#include "platform/rx/event.h"

namespace Vesko::Core::Ads {

class IAds;

template <class... Args>
class AdsEvent {
 public:
  rx::EventToken Subscribe(typename rx::Event<Args...>::Handler handler) {
    return m_event.Subscribe(std::move(handler));
  }
  // False when the token names no handler of this event.
  bool Unsubscribe(rx::EventToken token) { return m_event.Unsubscribe(token); }
  bool HasSubscribers() const { return m_event.HasSubscribers(); }

 private:
  friend class IAds;
  rx::Event<Args...> m_event;
};

}  // namespace Vesko::Core::Ads
