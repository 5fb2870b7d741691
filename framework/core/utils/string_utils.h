#pragma once
// Short number text ("1.50K", "2.35M") and small text operations: suffix and prefix
// removal under a chosen comparison, and PascalCase to kebab-case.
#include <cstdint>
#include <string>
#include <string_view>

namespace Vesko::Core::Utils {

// How two texts are compared. The culture kinds use the process culture (see Culture):
// characters compare as they are, and the ignore-case kinds compare their lower case
// (the current culture's for CurrentCultureIgnoreCase, A to Z otherwise).
enum class StringComparison {
  CurrentCulture,
  CurrentCultureIgnoreCase,
  InvariantCulture,
  InvariantCultureIgnoreCase,
  Ordinal,
  OrdinalIgnoreCase,
};

class StringUtils {
 public:
  StringUtils() = delete;

  // Millions as "{0:0.00}M", thousands as "{0:0.00}K", smaller and negative numbers in
  // full; the decimal separator is the current culture's.
  static std::string ToFormatedValue(std::int32_t value);
  static std::string ToFormatedValue(std::int64_t value);
  // Truncates towards zero first. Raises std::invalid_argument for a value that has no
  // 64-bit integer part (not a number, infinite or out of range).
  static std::string ToFormatedValue(double value);

  // text without its last suffix.size() characters when it ends with suffix.
  static std::string RemoveSuffix(std::string_view text, std::string_view suffix,
                                  StringComparison comparison = StringComparison::Ordinal);
  // text without its first prefix.size() characters when it starts with prefix.
  static std::string RemovePrefix(std::string_view text, std::string_view prefix,
                                  StringComparison comparison = StringComparison::Ordinal);

  // "HelloWorld" -> "hello-world", "HTMLParser" -> "html-parser", "ABC" -> "abc".
  static std::string PascalToKebabCase(std::string_view text);

 private:
  static constexpr float C_THOUSAND = 1000.0f;
  static constexpr float C_MILLION = 1000000.0f;

  static bool Equal(std::string_view a, std::string_view b, StringComparison comparison);
};

}  // namespace Vesko::Core::Utils
