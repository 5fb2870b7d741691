/*
 * Both event methods ignore their arguments, so a null dictionary makes no difference; a
 * data-sharing choice becomes one log line and is not stored.
 */
#include "framework/core/analytics/vesko_analitycs_dummy.h"

#include "engine/core/log.h"

namespace Modules::Core::Scripts {

using Vesko::Core::Analytics::AnalyticsParameters;
using Vesko::Core::Analytics::AnalyticsStatus;
using Vesko::Core::Analytics::AnalyticsStatusExtension;
using Vesko::Core::Analytics::AnalyticsType;

void VeskoAnalitycsDummy::CustomEvent(const std::string&, std::shared_ptr<AnalyticsParameters>, AnalyticsType, bool) {}

void VeskoAnalitycsDummy::CustomEvent(const AnalyticsEvent&, AnalyticsType, bool) {}

void VeskoAnalitycsDummy::OnShareAnalyticsDataValueSet(AnalyticsStatus status) {
  // FullTypeName is this class's own, hiding the interface's. For Awaiting the text ends in
  // "Awaiting (IsEnabled=True)", since 2 & ~2 is 0.
  engine::Log::Info(std::string(FullTypeName()) +
                    ". OnShareAnalyticsDataValueSet: " + AnalyticsStatusExtension::Name(status) +
                    " (IsEnabled=" + (AnalyticsStatusExtension::IsEnabled(status) ? "True" : "False") + ")");
}

}  // namespace Modules::Core::Scripts
