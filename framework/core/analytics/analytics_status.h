#pragma once
// The user's choice about sharing data with analytics or ads back-ends.
#include <cstdint>
#include <string>

namespace Vesko::Core::Analytics {

enum class AnalyticsStatus : std::int32_t {
  Enabled = 0,
  Disabled = 1,
  Awaiting = 2,
};

class AnalyticsStatusExtension {
 public:
  AnalyticsStatusExtension() = delete;

  // A status still awaiting the user's choice counts as enabled; any value other
  // than Enabled and Awaiting reads as not enabled.
  static constexpr bool IsEnabled(AnalyticsStatus status) { return (static_cast<std::int32_t>(status) & ~2) == 0; }
  // The member's name ("Enabled", "Disabled", "Awaiting"), or the number for any other value.
  static std::string Name(AnalyticsStatus status);
};

}  // namespace Vesko::Core::Analytics
