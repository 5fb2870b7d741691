#pragma once
// Stages of a subscription offer; declared for the applications built on the framework.
#include <cstdint>

namespace Vesko::Core::Enums {

enum class SubscriptionStage : std::int32_t {
  None = 0,
  Inactive = 1,
  Show = 2,
};

}  // namespace Vesko::Core::Enums
