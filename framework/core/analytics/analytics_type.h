#pragma once
// The analytics back-ends that one event is meant for, as bit flags.
#include <cstdint>

namespace Vesko::Core::Analytics {

enum class AnalyticsType : std::int32_t {
  Facebook = 1,
  AppMetrica = 2,
  Firebase = 4,
  Appsflyer = 8,
  Amplitude = 16,
  UA = Firebase | Appsflyer,
  // The default of every send operation; it leaves out the two UA back-ends.
  Default = Facebook | AppMetrica | Amplitude,
  All = Facebook | AppMetrica | Firebase | Appsflyer | Amplitude,
};

constexpr AnalyticsType operator|(AnalyticsType a, AnalyticsType b) {
  return static_cast<AnalyticsType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

constexpr AnalyticsType operator&(AnalyticsType a, AnalyticsType b) {
  return static_cast<AnalyticsType>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

}  // namespace Vesko::Core::Analytics
