#include "framework/core/analytics/analytics_parameters.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/float_chars.h"
#include "framework/core/utils/culture.h"

namespace Vesko::Core::Analytics {

namespace {

// The invariant culture's symbols stand for the values that are not numbers.
template <class F>
std::string NumberText(F value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  const auto result = engine::FloatToChars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  if (const auto point = text.find('.'); point != std::string::npos)
    text.replace(point, 1, Utils::Culture::DecimalSeparator());
  return text;
}

struct TextOf {
  std::string operator()(std::monostate) const { return {}; }
  std::string operator()(const std::string& text) const { return text; }
  std::string operator()(long long value) const { return std::to_string(value); }
  std::string operator()(float value) const { return NumberText(value); }
  std::string operator()(double value) const { return NumberText(value); }
  std::string operator()(bool value) const { return value ? "True" : "False"; }
};

}  // namespace

// Without this overload a string literal would convert to bool and be stored as true.
AnalyticsValue::AnalyticsValue(const char* text) {
  if (text) m_value = std::string(text);
}

std::string AnalyticsValue::ToText() const { return std::visit(TextOf{}, m_value); }

AnalyticsParameters::AnalyticsParameters(std::initializer_list<Entry> entries) {
  for (const auto& entry : entries) Add(entry.first, entry.second);
}

void AnalyticsParameters::Add(const std::string& key, AnalyticsValue value) {
  if (Contains(key)) throw std::invalid_argument("an analytics parameter with the key '" + key + "' is already there");
  m_entries.emplace_back(key, std::move(value));
}

// The pointer leads into the vector, so a later Add may invalidate it.
const AnalyticsValue* AnalyticsParameters::Find(const std::string& key) const {
  for (const auto& entry : m_entries)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

}  // namespace Vesko::Core::Analytics
