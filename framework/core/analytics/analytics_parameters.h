#pragma once
// The parameters of an analytics event: values of a few kinds under text keys, kept
// in the order they were added.
#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Vesko::Core::Analytics {

// One parameter value: none, a text, a whole number, a number with a fraction (a
// 32-bit float kept as one, so that it prints as its own shortest text) or a boolean.
class AnalyticsValue {
 public:
  AnalyticsValue() = default;
  AnalyticsValue(std::nullptr_t) {}
  // A null pointer is none.
  AnalyticsValue(const char* text);
  AnalyticsValue(std::string text) : m_value(std::move(text)) {}
  AnalyticsValue(bool value) : m_value(value) {}
  template <std::integral I>
  requires(!std::same_as<I, bool>) AnalyticsValue(I value) : m_value(static_cast<long long>(value)) {}
  AnalyticsValue(float value) : m_value(value) {}
  template <std::floating_point F>
  requires(!std::same_as<F, float>) AnalyticsValue(F value) : m_value(static_cast<double>(value)) {}

  bool IsNone() const { return std::holds_alternative<std::monostate>(m_value); }
  // Empty for none, "True" or "False" for booleans, numbers in the current culture's
  // format (shortest text that reads back as the value's own type, so 0.1f gives
  // "0.1"; no ".0" for whole values).
  std::string ToText() const;

  bool operator==(const AnalyticsValue&) const = default;

 private:
  std::variant<std::monostate, std::string, long long, float, double, bool> m_value;
};

class AnalyticsParameters {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  AnalyticsParameters() = default;
  // Throws std::invalid_argument when a key repeats.
  AnalyticsParameters(std::initializer_list<Entry> entries);

  // Throws std::invalid_argument when key is already there; the held value stays.
  void Add(const std::string& key, AnalyticsValue value);
  bool Contains(const std::string& key) const { return Find(key) != nullptr; }
  // The value under key, or nullptr.
  const AnalyticsValue* Find(const std::string& key) const;

  std::size_t Size() const { return m_entries.size(); }
  bool Empty() const { return m_entries.empty(); }
  std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

  bool operator==(const AnalyticsParameters&) const = default;

 private:
  std::vector<Entry> m_entries;
};

// Adds to or rewrites the parameters of the events a service sends.
using ParameterFiller = std::function<AnalyticsParameters(AnalyticsParameters)>;

}  // namespace Vesko::Core::Analytics
