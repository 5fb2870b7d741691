/*
 * Turns number text written with a culture's separators and symbols into a float, in stages.
 * FloatParsing::TryParse trims the text, tries the NaN and infinity symbols, then has Normalised
 * rewrite the rest in plain form for the numeric conversion. The consuming helpers share one view
 * by reference and cut what they accept off its front, so anything left at the end marks the text
 * as invalid. The caller's value is written only on success.
 */
#include "framework/remote_configs/number_format.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>

#include "engine/core/float_chars.h"
#include "framework/core/utils/culture.h"

namespace Vesko::Core::RemoteConfigs {

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return Utils::Culture::ToLowerInvariant(a) == Utils::Culture::ToLowerInvariant(b);
}

// An empty piece never matches, so a format without a group separator accepts no grouping.
bool Consume(std::string_view& text, std::string_view piece) {
  if (piece.empty() || !text.starts_with(piece)) return false;
  text.remove_prefix(piece.size());
  return true;
}

// Moves the leading digits of text to out; how many there were.
std::size_t ConsumeDigits(std::string_view& text, std::string& out) {
  const std::size_t before = out.size();
  while (!text.empty() && IsDigit(text.front())) {
    out += text.front();
    text.remove_prefix(1);
  }
  return out.size() - before;
}

std::size_t LeadingDigits(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && IsDigit(text[count])) ++count;
  return count;
}

// The digits before the decimal separator, moved to out: a plain run, or groups of
// three after a first group of one to three ("1,234,567"). A separator anywhere else
// is left in text, which makes the number invalid: "2,5" is no 25. False when there
// are no digits.
bool ConsumeIntegralDigits(std::string_view& text, const NumberFormat& format, std::string& out) {
  const std::size_t first = ConsumeDigits(text, out);
  if (first == 0) return false;
  // A first run of four or more digits takes no groups: in "1234,567" the ",567" stays in text and
  // fails the number.
  if (first > 3) return true;
  for (;;) {
    std::string_view rest = text;
    // Tried on a copy, so a separator without exactly three digits after it stays in text:
    // "1,234,56" leaves ",56".
    if (!Consume(rest, format.groupSeparator) || LeadingDigits(rest) != 3) return true;
    text = rest;
    ConsumeDigits(text, out);
  }
}

// The number rewritten for std::from_chars ("-12.5e3"), or empty when the text is not one.
std::string Normalised(std::string_view text, const NumberFormat& format) {
  std::string plain;
  // std::from_chars takes a leading minus but no leading plus, so a plus is dropped.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    if (text.front() == '-') plain += '-';
    text.remove_prefix(1);
  }
  bool digits = ConsumeIntegralDigits(text, format, plain);
  if (Consume(text, format.decimalSeparator)) {
    plain += '.';
    // The digits are consumed before || looks at the earlier result, so "12." and ".5" both count
    // as having digits, but "." alone does not.
    digits = ConsumeDigits(text, plain) > 0 || digits;
  }
  if (!digits) return {};
  if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
    plain += 'e';
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
      plain += text.front();
      text.remove_prefix(1);
    }
    if (ConsumeDigits(text, plain) == 0) return {};
  }
  return text.empty() ? plain : std::string();
}

bool ParseSymbol(std::string_view text, const NumberFormat& format, float& value) {
  if (EqualsIgnoringCase(text, format.nanSymbol)) {
    value = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  const bool negative = EqualsIgnoringCase(text, format.negativeInfinitySymbol);
  if (negative || EqualsIgnoringCase(text, format.positiveInfinitySymbol) ||
      EqualsIgnoringCase(text, "+" + format.positiveInfinitySymbol)) {
    value = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return true;
  }
  return false;
}

}  // namespace

// Expects a non-finite argument: a finite one such as 1.5 would get the positive infinity symbol.
// The result refers to a member, so it lives no longer than this format.
const std::string& NumberFormat::SymbolOf(float nonFinite) const {
  if (std::isnan(nonFinite)) return nanSymbol;
  return nonFinite < 0.0f ? negativeInfinitySymbol : positiveInfinitySymbol;
}

NumberFormat NumberFormat::Current() {
  NumberFormat format;
  format.decimalSeparator = Utils::Culture::DecimalSeparator();
  const std::lconv* conventions = std::localeconv();
  const std::string group = conventions && conventions->thousands_sep ? conventions->thousands_sep : "";
  // When the locale names no group separator, the default "," stays only beside a "." decimal;
  // beside a decimal comma it would make "2,500" read as 2500 instead of 2.5.
  if (!group.empty())
    format.groupSeparator = group;
  else if (format.decimalSeparator != ".")
    format.groupSeparator.clear();
  return format;
}

bool FloatParsing::TryParse(std::string_view text, const NumberFormat& format, float& value) {
  text = Trimmed(text);
  if (ParseSymbol(text, format, value)) return true;
  const std::string plain = Normalised(text, format);
  if (plain.empty()) return false;
  const char* first = plain.data();
  const char* last = plain.data() + plain.size();
  float parsed = 0.0f;
  const auto [end, error] = engine::FloatFromChars(first, last, parsed);
  if (error == std::errc() && end == last) {
    value = parsed;
    return true;
  }
  if (error != std::errc::result_out_of_range) return false;
  // Out of range either way; only a value too small for a float is kept.
  double wide = 0.0;
  // Reparsed as a double to tell the two ends apart: "1e50" is not below 1 and is refused, while
  // "1e-50" is kept and the cast makes it 0.
  const auto [wideEnd, wideError] = engine::FloatFromChars(first, last, wide);
  if (wideError != std::errc() || wideEnd != last || std::fabs(wide) >= 1.0) return false;
  value = static_cast<float>(wide);
  return true;
}

}  // namespace Vesko::Core::RemoteConfigs
