/*
 * Builds an event by chained calls: each AddParameter writes through the shared pointer and
 * returns a copy holding the same dictionary, so it can be const and still change what earlier
 * copies see.
 */
#include "framework/core/analytics/analytics_event.h"

#include <stdexcept>
#include <utility>

using Vesko::Core::Analytics::AnalyticsParameters;
using Vesko::Core::Analytics::AnalyticsValue;

AnalyticsEvent::AnalyticsEvent(std::string name)
    : m_name(std::move(name)), m_parameters(std::make_shared<AnalyticsParameters>()) {}

AnalyticsEvent AnalyticsEvent::AddParameter(const std::string& parameterName, AnalyticsValue value) const {
  Dictionary().Add(parameterName, std::move(value));
  return *this;
}

std::string AnalyticsEvent::ToString() const {
  std::string text = m_name + " (";
  const AnalyticsParameters& parameters = Dictionary();
  // Keys and values are not escaped. A level of 3 gives "level": "3" followed by a comma and a
  // space.
  for (const auto& [key, value] : parameters) text += "\"" + key + "\": \"" + value.ToText() + "\", ";
  // Drops the separator after the last pair.
  if (!parameters.Empty()) text.resize(text.size() - 2);
  return text + ")";
}

AnalyticsParameters& AnalyticsEvent::Dictionary() const {
  if (!m_parameters) throw std::logic_error("an analytics event made without a name has no parameters");
  return *m_parameters;
}
