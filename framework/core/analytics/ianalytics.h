#pragma once
// The analytics service: sends named events with their parameters to the back-ends
// that an AnalyticsType names, and hears the user's data-sharing choice.
#include <memory>
#include <string>
#include <vector>

#include "framework/core/analytics/analytics_event.h"
#include "framework/core/analytics/analytics_parameters.h"
#include "framework/core/analytics/analytics_status.h"
#include "framework/core/analytics/analytics_type.h"

namespace Vesko::Core::Analytics {

class IAnalytics {
 public:
  static const char* FullTypeName() { return "Vesko.Core.Analytics.IAnalytics"; }

  virtual ~IAnalytics() = default;

  // The service's list of parameter fillers, in order; callers may add to it.
  virtual std::vector<ParameterFiller>& ParametersFiller() = 0;

  // parameters may be null: an event without a dictionary.
  virtual void CustomEvent(const std::string& eventName, std::shared_ptr<AnalyticsParameters> parameters = nullptr,
                           AnalyticsType analyticsType = AnalyticsType::Default, bool trackDefaultParams = true) = 0;
  // The event's name and its dictionary.
  virtual void CustomEvent(const AnalyticsEvent& analyticsEvent, AnalyticsType analyticsType = AnalyticsType::Default,
                           bool trackDefaultParams = true) = 0;

  virtual void OnShareAnalyticsDataValueSet(AnalyticsStatus status) = 0;
};

}  // namespace Vesko::Core::Analytics
