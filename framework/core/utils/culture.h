#pragma once
// The current culture for number text and letter case: the C library's locale of the
// process. A program that never calls setlocale runs in the "C" locale, which is the
// invariant culture ("." as decimal separator, ASCII letter case); one that selects a
// locale (for example setlocale(LC_ALL, "")) gets that locale's LC_NUMERIC separator
// and LC_CTYPE case mapping.
#include <string>
#include <string_view>

namespace Vesko::Core::Utils {

class Culture {
 public:
  Culture() = delete;

  // The decimal separator of LC_NUMERIC; "." when the locale gives none.
  static std::string DecimalSeparator();
  // Lower case under LC_CTYPE, byte by byte (multi-byte characters pass unchanged).
  static std::string ToLower(std::string_view text);
  // Lower case of the letters A to Z only, whatever the locale.
  static std::string ToLowerInvariant(std::string_view text);
};

}  // namespace Vesko::Core::Utils
