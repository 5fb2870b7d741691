#pragma once
// The analytics service of an application without analytics back-ends: it accepts
// every event and drops it, and logs the data-sharing status it is told.
#include <memory>
#include <string>
#include <vector>

#include "framework/core/analytics/ianalytics.h"

namespace Modules::Core::Scripts {

class VeskoAnalitycsDummy final : public Vesko::Core::Analytics::IAnalytics {
 public:
  static const char* FullTypeName() { return "Modules.Core.Scripts.VeskoAnalitycsDummy"; }

  // The same list on every call; nothing reads it.
  std::vector<Vesko::Core::Analytics::ParameterFiller>& ParametersFiller() override { return m_parametersFiller; }

  void CustomEvent(const std::string& eventName,
                   std::shared_ptr<Vesko::Core::Analytics::AnalyticsParameters> parameters = nullptr,
                   Vesko::Core::Analytics::AnalyticsType analyticsType = Vesko::Core::Analytics::AnalyticsType::Default,
                   bool trackDefaultParams = true) override;
  void CustomEvent(const AnalyticsEvent& analyticsEvent,
                   Vesko::Core::Analytics::AnalyticsType analyticsType = Vesko::Core::Analytics::AnalyticsType::Default,
                   bool trackDefaultParams = true) override;

  // Logs "<type>. OnShareAnalyticsDataValueSet: <status> (IsEnabled=<True|False>)".
  void OnShareAnalyticsDataValueSet(Vesko::Core::Analytics::AnalyticsStatus status) override;

 private:
  std::vector<Vesko::Core::Analytics::ParameterFiller> m_parametersFiller;
};

}  // namespace Modules::Core::Scripts
