#pragma once
// Floating-point text conversions with std::to_chars and std::from_chars semantics
// (shortest round-trip text, C locale, no leading '+' or whitespace). Every build
// calls these instead of the std overloads: the browser build's standard library
// (libc++ 13) has them only for integers, and gets the portable versions, which give
// the same text character for character.
#include <charconv>

namespace engine {

namespace float_chars_detail {
// Built on snprintf and strtod/strtof; used where the standard library lacks the
// floating-point overloads, and tested against them where it has them.
std::to_chars_result PortableToChars(char* first, char* last, double value, bool fixed);
std::to_chars_result PortableToChars(char* first, char* last, float value, bool fixed);
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value);
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value);
}  // namespace float_chars_detail

#ifdef __cpp_lib_to_chars
#define ENGINE_STD_FLOAT_CHARS 1
#endif

// The shortest text that reads back as value: fixed or scientific, whichever is
// shorter (fixed on a tie), like std::to_chars(first, last, value).
template <class F>
std::to_chars_result FloatToChars(char* first, char* last, F value) {
#ifdef ENGINE_STD_FLOAT_CHARS
  return std::to_chars(first, last, value);
#else
  return float_chars_detail::PortableToChars(first, last, value, false);
#endif
}

// The shortest round-trip digits in fixed notation, like
// std::to_chars(first, last, value, std::chars_format::fixed).
template <class F>
std::to_chars_result FloatToCharsFixed(char* first, char* last, F value) {
#ifdef ENGINE_STD_FLOAT_CHARS
  return std::to_chars(first, last, value, std::chars_format::fixed);
#else
  return float_chars_detail::PortableToChars(first, last, value, true);
#endif
}

// Like std::from_chars(first, last, value) in the general format.
template <class F>
std::from_chars_result FloatFromChars(const char* first, const char* last, F& value) {
#ifdef ENGINE_STD_FLOAT_CHARS
  return std::from_chars(first, last, value);
#else
  return float_chars_detail::PortableFromChars(first, last, value);
#endif
}

}  // namespace engine
