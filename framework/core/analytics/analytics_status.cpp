/*
 * Turns a status into its display text; a number outside the three members, such as 7, matches no
 * case and comes out as "7".
 */
#include "framework/core/analytics/analytics_status.h"

namespace Vesko::Core::Analytics {

std::string AnalyticsStatusExtension::Name(AnalyticsStatus status) {
  switch (status) {
    case AnalyticsStatus::Enabled:
      return "Enabled";
    case AnalyticsStatus::Disabled:
      return "Disabled";
    case AnalyticsStatus::Awaiting:
      return "Awaiting";
  }
  return std::to_string(static_cast<std::int32_t>(status));
}

}  // namespace Vesko::Core::Analytics
