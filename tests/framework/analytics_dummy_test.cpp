/*
 * Checks the analytics service that sends nothing: it logs each change of sharing status, drops
 * events without a trace and keeps a list of parameter fillers. The tests call it through the
 * interface, as its users do, and the last one resolves it from a container.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/analytics/vesko_analitycs_dummy.h"
#include "platform/di/container.h"
#include "support/engine_fixture.h"

namespace {

using Modules::Core::Scripts::VeskoAnalitycsDummy;
using Vesko::Core::Analytics::AnalyticsParameters;
using Vesko::Core::Analytics::AnalyticsStatus;
using Vesko::Core::Analytics::AnalyticsType;
using Vesko::Core::Analytics::IAnalytics;

class AnalyticsDummy : public testing_support::EngineTest {
 protected:
  VeskoAnalitycsDummy dummy_;
  // Refers to the same object as dummy_, so it must be declared after it. Calls through it also
  // use the default arguments declared on the interface.
  IAnalytics& analytics_ = dummy_;
};

// The log shows the raw status beside the derived flag, and Awaiting counts as enabled there.
TEST_F(AnalyticsDummy, LogsTheSharingStatusItIsTold) {
  analytics_.OnShareAnalyticsDataValueSet(AnalyticsStatus::Awaiting);
  analytics_.OnShareAnalyticsDataValueSet(AnalyticsStatus::Disabled);
  analytics_.OnShareAnalyticsDataValueSet(AnalyticsStatus::Enabled);
  ASSERT_EQ(log_->Entries().size(), 3u);
  EXPECT_EQ(log_->Entries()[0].level, engine::LogLevel::Info);
  EXPECT_EQ(log_->Messages(),
            (std::vector<std::string>{
                "Modules.Core.Scripts.VeskoAnalitycsDummy. OnShareAnalyticsDataValueSet: Awaiting (IsEnabled=True)",
                "Modules.Core.Scripts.VeskoAnalitycsDummy. OnShareAnalyticsDataValueSet: Disabled (IsEnabled=False)",
                "Modules.Core.Scripts.VeskoAnalitycsDummy. OnShareAnalyticsDataValueSet: Enabled (IsEnabled=True)",
            }));
}

TEST_F(AnalyticsDummy, DropsEveryEventSilently) {
  analytics_.CustomEvent("level_start");
  analytics_.CustomEvent("ad_rewarded_fail",
                         std::make_shared<AnalyticsParameters>(AnalyticsParameters{{"fail_reason", "-1"}}),
                         AnalyticsType::All, false);
  analytics_.CustomEvent(AnalyticsEvent("level_end").AddParameter("level", 2));
  // An event built without a name has no dictionary, so the service has to accept it without
  // reading the parameters.
  analytics_.CustomEvent(AnalyticsEvent());
  EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(AnalyticsDummy, KeepsOneFillerList) {
  analytics_.ParametersFiller().push_back([](AnalyticsParameters parameters) { return parameters; });
  // Comparing addresses proves that the same list comes back on each call. A copy would lose the
  // filler just added.
  EXPECT_EQ(&analytics_.ParametersFiller(), &dummy_.ParametersFiller());
  EXPECT_EQ(analytics_.ParametersFiller().size(), 1u);
}

TEST(AnalyticsDummyBinding, OneSharedServiceFromTheContainer) {
  di::Container container;
  container.Bind<IAnalytics>().To<VeskoAnalitycsDummy>().AsCached();
  container.FinishInstalling();
  const auto analytics = container.Resolve<IAnalytics>();
  // The cast proves which class is behind the interface, and the second Resolve must return the
  // same pointer.
  EXPECT_NE(dynamic_cast<VeskoAnalitycsDummy*>(analytics.get()), nullptr);
  EXPECT_EQ(container.Resolve<IAnalytics>(), analytics);
}

}  // namespace
