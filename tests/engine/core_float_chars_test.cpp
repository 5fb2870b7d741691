// The portable float conversions must give the standard library's text character for
// character, since the browser build writes reports and stored objects with them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/float_chars.h"

namespace {

using engine::float_chars_detail::PortableFromChars;
using engine::float_chars_detail::PortableToChars;

// to_chars writes no terminator, so the string is built from the range up to result.ptr. Without a
// format it gives the shortest text that reads back to the same value, fixed or scientific.
template <class F>
std::string StdText(F value, bool fixed) {
  char text[512];
  const auto result = fixed ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed)
                            : std::to_chars(text, text + sizeof text, value);
  return {text, result.ptr};
}

template <class F>
std::string PortableText(F value, bool fixed) {
  char text[512];
  const auto result = PortableToChars(text, text + sizeof text, value, fixed);
  // A gtest ASSERT needs a function returning void, so this one has to be an EXPECT, and the text
  // is returned even after a failure.
  EXPECT_EQ(result.ec, std::errc());
  return {text, result.ptr};
}

// The generator has a constant seed and its sequence is set by the standard, so a failing value
// turns up again on the next run. Negative zero is listed because its text must keep the sign, as
// "-0".
template <class F>
std::vector<F> Samples() {
  std::vector<F> values{0,
                        -F(0),
                        1,
                        -1,
                        F(0.1),
                        F(1.5),
                        F(100000),
                        F(1e20),
                        F(1e-7),
                        F(123456789),
                        F(0.001),
                        F(1.005),
                        F(3.4e38),
                        std::numeric_limits<F>::max(),
                        std::numeric_limits<F>::min(),
                        std::numeric_limits<F>::denorm_min(),
                        std::numeric_limits<F>::epsilon(),
                        std::numeric_limits<F>::infinity(),
                        -std::numeric_limits<F>::infinity()};
  // Random bit patterns reach every exponent; values near whole numbers and short
  // decimals are the ones where fixed and scientific text compete.
  std::mt19937_64 random(7);
  using Bits = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
  for (int i = 0; i < 4000; ++i) {
    // For float the cast keeps the low 32 bits of the random number, so the bit pattern has the
    // size bit_cast requires.
    const F value = std::bit_cast<F>(static_cast<Bits>(random()));
    // NaN must stay out, since it equals nothing and would fail the read-back test. The infinities
    // are already in the list above.
    if (std::isfinite(value)) values.push_back(value);
  }
  for (int i = 0; i < 2000; ++i) {
    // The remainder becomes a double before the subtraction, so it can go negative instead of
    // wrapping: whole runs from -1000000 to 999999. Divided by 10^3, 123456 gives 123.456; the
    // products below reach about 1e30.
    const auto whole = static_cast<double>(random() % 2000000) - 1000000.0;
    values.push_back(static_cast<F>(whole / std::pow(10.0, static_cast<double>(random() % 12))));
    values.push_back(static_cast<F>(whole * std::pow(10.0, static_cast<double>(random() % 25))));
  }
  return values;
}

template <class F>
void ExpectSameTextAsStd() {
  for (const F value : Samples<F>()) {
    // A failed ASSERT leaves only this helper, so a mismatch for double does not stop the float
    // run.
    ASSERT_EQ(PortableText(value, false), StdText(value, false)) << "shortest text of " << value;
    // The bound skips infinities and very large values but no small ones: the smallest double,
    // 5e-324, takes 326 characters in fixed form, which the 512-byte buffers hold.
    if (std::fabs(value) < F(1e30)) {
      ASSERT_EQ(PortableText(value, true), StdText(value, true)) << "fixed " << value;
    }
  }
}

TEST(FloatCharsTest, PortableTextMatchesTheStandardLibrary) {
  ExpectSameTextAsStd<double>();
  // Float needs its own run because its shortest text differs: 0.1f is "0.1" as a float, but
  // 0.10000000149011612 once widened to double.
  ExpectSameTextAsStd<float>();
}

TEST(FloatCharsTest, PortableTextReportsAShortBuffer) {
  char text[3];
  // The text "1234.5" needs six characters and the buffer has three, so the conversion must report
  // the error and not write past the end.
  EXPECT_EQ(PortableToChars(text, text + sizeof text, 1234.5, false).ec, std::errc::value_too_large);
}

struct ParseCase {
  std::string text;
  std::size_t consumed;  // characters read; 0 for no number
  std::errc error;
};

TEST(FloatCharsTest, PortableParsingMatchesTheStandardLibrary) {
  const std::vector<ParseCase> cases{
      {"1.5", 3, std::errc()},
      {"-0.25e2", 7, std::errc()},
      {"12abc", 2, std::errc()},
      {"1e", 1, std::errc()},
      {"1e+", 1, std::errc()},
      {".5", 2, std::errc()},
      {"5.", 2, std::errc()},
      {"-", 0, std::errc::invalid_argument},
      {"+1", 0, std::errc::invalid_argument},
      {" 1", 0, std::errc::invalid_argument},
      {"inf", 3, std::errc()},
      {"-Infinity", 9, std::errc()},
      {"nan", 3, std::errc()},
      {"1e999", 5, std::errc::result_out_of_range},
      {"0x10", 1, std::errc()},
      {"", 0, std::errc::invalid_argument},
  };
  for (const ParseCase& c : cases) {
    // No case parses to -7, so a successful parse that stored nothing would differ from the
    // library's value.
    double mine = -7.0, theirs = -7.0;
    const auto a = PortableFromChars(c.text.data(), c.text.data() + c.text.size(), mine);
    const auto b = std::from_chars(c.text.data(), c.text.data() + c.text.size(), theirs);
    EXPECT_EQ(a.ec, b.ec) << c.text;
    EXPECT_EQ(a.ec, c.error) << c.text;
    // Equal offsets mean both parsers stopped at the same character: in "1e+" the exponent has no
    // digits, so only the "1" is read.
    EXPECT_EQ(a.ptr - c.text.data(), b.ptr - c.text.data()) << c.text;
    if (c.error == std::errc::invalid_argument) {
      EXPECT_EQ(a.ptr, c.text.data()) << c.text;
    }
    // Values are compared only after success, and NaN is left out because it never equals itself.
    if (a.ec == std::errc() && !std::isnan(mine)) {
      EXPECT_EQ(mine, theirs) << c.text;
    }
  }
  float tiny = 0.0f;
  const std::string small = "1e-50";
  // 1e-50 fits a double but lies below the smallest float, about 1.4e-45, so the range has to be
  // judged for the target type.
  EXPECT_EQ(PortableFromChars(small.data(), small.data() + small.size(), tiny).ec, std::errc::result_out_of_range);
}

TEST(FloatCharsTest, PortableTextReadsBackExactly) {
  for (const double value : Samples<double>()) {
    char text[512];
    const auto written = PortableToChars(text, text + sizeof text, value, false);
    double back = 0.0;
    // The parse must end at written.ptr, because the rest of the buffer is uninitialised. The
    // equality below treats 0 and -0 as the same, so a lost sign shows only in the text
    // comparison.
    PortableFromChars(text, written.ptr, back);
    ASSERT_EQ(back, value) << std::string(text, written.ptr);
  }
}

}  // namespace
