#pragma once
// The key under which a SubscribersContainer files subscriptions: an object's identity
// (its address) or a text compared by value.
#include <string>
#include <string_view>
#include <variant>

namespace Vesko::Core::Utils {

class SubscriptionKey {
 public:
  // The identity of any object: two keys are equal when they name the same address.
  SubscriptionKey(const void* object) : m_value(object) {}
  // A text: two keys are equal when their texts are.
  SubscriptionKey(std::string text) : m_value(std::move(text)) {}
  SubscriptionKey(const char* text) : m_value(std::string(text)) {}
  SubscriptionKey(std::string_view text) : m_value(std::string(text)) {}

  bool operator==(const SubscriptionKey&) const = default;

 private:
  std::variant<const void*, std::string> m_value;
};

}  // namespace Vesko::Core::Utils
