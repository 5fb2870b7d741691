/*
 * Turns numbers into short display text and does small string edits: affix removal and word
 * splitting. The numeric overloads all end in the 64-bit one, which picks the unit and leaves
 * rounding to a helper that works on decimal digits. Affix removal goes through one comparison
 * function. No state is kept here, but the separator and some case mapping follow the process
 * culture, so a locale change can alter the result for the same input.
 */
#include "framework/core/utils/string_utils.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/core/float_chars.h"
#include "framework/core/utils/culture.h"

namespace Vesko::Core::Utils {

namespace {

// A positive value rounded to hundredths, halves away from zero, with the current
// culture's separator. Rounding starts from the shortest decimal text that reads back
// as the same float, so 1.005f (stored as 1.00499...) gives "1.01" as written.
std::string FormatHundredths(float value) {
  char buffer[64];
  const auto [end, error] = engine::FloatToCharsFixed(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) throw std::logic_error("number too long to format");
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t point = text.find('.');
  std::string digits(text.substr(0, point));
  std::string fraction(point == std::string_view::npos ? std::string_view() : text.substr(point + 1));
  // Exactly three digits remain: two to show and one that decides the rounding. Short fractions
  // are padded, so "5" becomes "500", and "1.5" ends as "1.50".
  fraction.resize(3, '0');
  digits += fraction.substr(0, 2);
  if (fraction[2] >= '5') {
    // Adds one hundredth by decimal carry: 1.995 gives digits "199", which become "200" and print
    // as "2.00". When every digit is 9, as in 9.999, the carry needs a new leading 1: "999"
    // becomes "1000", printed as "10.00".
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  return digits.substr(0, digits.size() - 2) + Culture::DecimalSeparator() + digits.substr(digits.size() - 2);
}

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsSmall(char c) { return c >= 'a' && c <= 'z'; }

// A hyphen before every capital (A to Z) that starts a word: one followed by a small
// letter (a to z) or following one, except at the very start.
std::string InsertHyphens(std::string_view text) {
  std::string result;
  result.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // In "HTMLParser" only the P qualifies, through the small letter after it; in "myURL" only the
    // U does, through the one before it.
    const bool startsWord =
        i > 0 && IsCapital(text[i]) && ((i + 1 < text.size() && IsSmall(text[i + 1])) || IsSmall(text[i - 1]));
    if (startsWord) result += '-';
    result += text[i];
  }
  return result;
}

std::string_view TrimWhiteSpace(std::string_view text) {
  constexpr std::string_view WHITE_SPACE = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(WHITE_SPACE);
  // Text of white space only must leave here, since substr throws when it starts at npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(WHITE_SPACE) - first + 1);
}

}  // namespace

std::string StringUtils::ToFormatedValue(std::int32_t value) {
  return ToFormatedValue(static_cast<std::int64_t>(value));
}

std::string StringUtils::ToFormatedValue(std::int64_t value) {
  const float v = static_cast<float>(value);
  const float millions = v / C_MILLION;
  if (millions >= 1.0f) return FormatHundredths(millions) + "M";
  const float thousands = v / C_THOUSAND;
  if (thousands >= 1.0f) return FormatHundredths(thousands) + "K";
  return std::to_string(value);
}

std::string StringUtils::ToFormatedValue(double value) {
  // 2^63 is exactly representable; every double below it in magnitude truncates into range.
  constexpr double LIMIT = 9223372036854775808.0;
  const double whole = std::trunc(value);
  // The range is half open: -2^63 fits in 64 bits but 2^63 does not, and casting a value outside
  // it would be undefined behaviour.
  if (!std::isfinite(whole) || whole >= LIMIT || whole < -LIMIT)
    throw std::invalid_argument("ToFormatedValue: " + std::to_string(value) + " has no 64-bit integer part");
  return ToFormatedValue(static_cast<std::int64_t>(whole));
}

bool StringUtils::Equal(std::string_view a, std::string_view b, StringComparison comparison) {
  switch (comparison) {
    case StringComparison::CurrentCultureIgnoreCase:
      return Culture::ToLower(a) == Culture::ToLower(b);
    case StringComparison::InvariantCultureIgnoreCase:
    case StringComparison::OrdinalIgnoreCase:
      return Culture::ToLowerInvariant(a) == Culture::ToLowerInvariant(b);
    case StringComparison::CurrentCulture:
    case StringComparison::InvariantCulture:
    case StringComparison::Ordinal:
      return a == b;
  }
  throw std::invalid_argument("unknown string comparison");
}

std::string StringUtils::RemoveSuffix(std::string_view text, std::string_view suffix, StringComparison comparison) {
  // The size test must come first, because the unsigned subtraction would wrap for a suffix longer
  // than the text.
  if (suffix.size() > text.size() || !Equal(text.substr(text.size() - suffix.size()), suffix, comparison))
    return std::string(text);
  return std::string(text.substr(0, text.size() - suffix.size()));
}

std::string StringUtils::RemovePrefix(std::string_view text, std::string_view prefix, StringComparison comparison) {
  if (prefix.size() > text.size() || !Equal(text.substr(0, prefix.size()), prefix, comparison))
    return std::string(text);
  return std::string(text.substr(prefix.size()));
}

std::string StringUtils::PascalToKebabCase(std::string_view text) {
  // Hyphens go in before lowering, since the capitals mark the word starts.
  return Culture::ToLower(TrimWhiteSpace(InsertHyphens(text)));
}

}  // namespace Vesko::Core::Utils
