#include "engine/core/float_chars.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace engine::float_chars_detail {

namespace {

template <class F>
F ReadBack(const char* text) {
  if constexpr (std::is_same_v<F, float>)
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

// The shortest decimal digits that read back as value (not zero, finite, positive),
// and the decimal exponent of the first digit: value ~ 0.d1d2d3... * 10^(exponent + 1).
template <class F>
void ShortestDigits(F value, std::string& digits, int& exponent) {
  char text[64];
  for (int precision = 1; precision <= std::numeric_limits<F>::max_digits10; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
    if (ReadBack<F>(text) == value || precision == std::numeric_limits<F>::max_digits10) break;
  }
  const char* e = std::strchr(text, 'e');
  exponent = std::atoi(e + 1);
  digits.clear();
  for (const char* c = text; c != e; ++c)
    if (*c != '.') digits += *c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string Scientific(const std::string& digits, int exponent) {
  std::string text(1, digits[0]);
  if (digits.size() > 1) text += "." + digits.substr(1);
  char power[16];
  std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + power;
}

// value's shortest digits in fixed notation. When they stop before the decimal point,
// value is a whole number, and its exact digits are as short and closer than zeros.
template <class F>
std::string Fixed(F value, const std::string& digits, int exponent) {
  if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) {
    std::string exact(whole + 2, '\0');
    std::snprintf(exact.data(), exact.size(), "%.0f", static_cast<double>(value));
    exact.resize(whole);
    return exact;
  }
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::copy(text.begin(), text.end(), first);
  return {first + text.size(), std::errc()};
}

template <class F>
std::to_chars_result ToChars(char* first, char* last, F value, bool fixed) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return Put(first, last, sign + "nan");
  if (std::isinf(value)) return Put(first, last, sign + "inf");
  if (value == 0) return Put(first, last, sign + "0");
  std::string digits;
  int exponent = 0;
  ShortestDigits(std::fabs(value), digits, exponent);
  const std::string plain = Fixed(std::fabs(value), digits, exponent);
  if (fixed) return Put(first, last, sign + plain);
  const std::string scientific = Scientific(digits, exponent);
  return Put(first, last, sign + (plain.size() <= scientific.size() ? plain : scientific));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the general-format number that starts at first ends: an optional '-', digits
// with at most one '.', at least one digit, then an optional exponent; or inf,
// infinity and nan in any case. first when there is none.
const char* NumberEnd(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const auto matches = [&](const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - p) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if ((p[i] | 0x20) != word[i]) return false;
    return true;
  };
  if (matches("infinity")) return p + 8;
  if (matches("inf") || matches("nan")) return p + 3;
  std::size_t digits = 0;
  while (p != last && IsDigit(*p)) ++p, ++digits;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && IsDigit(*p)) ++p, ++digits;
  }
  if (digits == 0) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  return p;
}

template <class F>
std::from_chars_result FromChars(const char* first, const char* last, F& value) {
  const char* end = NumberEnd(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  const std::string text(first, end);
  errno = 0;
  const F parsed = ReadBack<F>(text.c_str());
  // Subnormal results are values; only an overflow or an underflow to zero is out of range.
  if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

}  // namespace

std::to_chars_result PortableToChars(char* first, char* last, double value, bool fixed) {
  return ToChars(first, last, value, fixed);
}
std::to_chars_result PortableToChars(char* first, char* last, float value, bool fixed) {
  return ToChars(first, last, value, fixed);
}
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value) {
  return FromChars(first, last, value);
}
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value) {
  return FromChars(first, last, value);
}

}  // namespace engine::float_chars_detail
