/*
 * Asks the C library's locale on each call, except in ToLowerInvariant, so a later setlocale
 * changes the next result.
 */
#include "framework/core/utils/culture.h"

#include <cctype>
#include <clocale>

namespace Vesko::Core::Utils {

std::string Culture::DecimalSeparator() {
  const std::lconv* conventions = std::localeconv();
  if (!conventions || !conventions->decimal_point || conventions->decimal_point[0] == '\0') return ".";
  return conventions->decimal_point;
}

std::string Culture::ToLower(std::string_view text) {
  std::string lower(text);
  // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
  // behaviour is undefined.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string Culture::ToLowerInvariant(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace Vesko::Core::Utils
