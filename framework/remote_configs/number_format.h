#pragma once
// Number text of a culture: the symbols that a remote value may use, and parsing of
// 32-bit floating-point numbers with them.
#include <string>
#include <string_view>

namespace Vesko::Core::RemoteConfigs {

struct NumberFormat {
  std::string decimalSeparator = ".";
  // Empty when the culture groups no digits.
  std::string groupSeparator = ",";
  std::string positiveInfinitySymbol = "Infinity";
  std::string negativeInfinitySymbol = "-Infinity";
  std::string nanSymbol = "NaN";

  static NumberFormat Invariant() { return {}; }
  // The symbol of a value that is not a finite number: NaN or an infinity.
  const std::string& SymbolOf(float nonFinite) const;
  // The process locale's LC_NUMERIC separators (see Utils::Culture). The "C" locale,
  // which groups nothing, reads as the invariant culture.
  static NumberFormat Current();
};

class FloatParsing {
 public:
  FloatParsing() = delete;

  // Leading and trailing white space, a leading sign, group separators between the
  // digits before the decimal separator, a fraction and an exponent; or one of the
  // infinity and not-a-number symbols (any letter case). A number too large for a
  // float is not valid (rather than infinite); a tiny one reads as 0 or a subnormal.
  static bool TryParse(std::string_view text, const NumberFormat& format, float& value);
};

}  // namespace Vesko::Core::RemoteConfigs
