#pragma once
// One analytics event: a name and its parameters. Copies of an event share one
// parameter dictionary, so a parameter added through any copy is seen by all.
//
//   analytics.CustomEvent(AnalyticsEvent("level_start").AddParameter("level", 3).AddParameter("mode", "hard"));
#include <memory>
#include <string>

#include "framework/core/analytics/analytics_parameters.h"

class AnalyticsEvent {
 public:
  // An event without a dictionary; it may only be assigned a real event.
  AnalyticsEvent() = default;
  // A new event with a new, empty dictionary.
  explicit AnalyticsEvent(std::string name);

  const std::string& Name() const { return m_name; }
  // Null for a default-initialised event.
  const std::shared_ptr<Vesko::Core::Analytics::AnalyticsParameters>& Parameters() const { return m_parameters; }

  // Adds the pair to the shared dictionary and returns a copy of this event, so that
  // calls chain. A key already held is std::invalid_argument and keeps its value.
  AnalyticsEvent AddParameter(const std::string& parameterName, Vesko::Core::Analytics::AnalyticsValue value) const;

  // name ("key": "value", "key": "value"); an event without parameters reads "name ()".
  std::string ToString() const;

 private:
  // std::logic_error for a default-initialised event.
  Vesko::Core::Analytics::AnalyticsParameters& Dictionary() const;

  std::string m_name;
  std::shared_ptr<Vesko::Core::Analytics::AnalyticsParameters> m_parameters;
};
