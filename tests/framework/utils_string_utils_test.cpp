/*
 * Checks the exact text StringUtils returns for shortened numbers, for prefix and suffix removal
 * and for kebab-case conversion. Several tests walk a table with non-fatal checks that print the
 * failing row's input, so one bad row does not hide the others. Number formatting also depends on
 * the process-wide numeric locale: the tests expect a point as separator, and the one that
 * switches the locale has to restore it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include "framework/core/utils/culture.h"
#include "framework/core/utils/string_utils.h"

namespace {

using Vesko::Core::Utils::Culture;
using Vesko::Core::Utils::StringComparison;
using Vesko::Core::Utils::StringUtils;

struct FormatCase {
  std::int64_t value;
  const char* expected;
};

// From 1000 the value is divided by a thousand, from 1000000 by a million; smaller and negative
// values are printed as plain integers. The largest row shows the float arithmetic:
// 9223372036854775807 becomes 2^63, and a millionth of that is rounded to 9223372013568, since
// floats of that size lie 1048576 apart.
TEST(StringUtilsFormat, ShortensThousandsAndMillionsAfterTheThresholdTest) {
  const FormatCase cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1.00K"},
      {1500, "1.50K"},
      {1005, "1.01K"},       // halves go up, as the number is written
      {999999, "1000.00K"},  // the test runs before rounding
      {1000000, "1.00M"},
      {1234567, "1.23M"},
      {-5000, "-5000"},
      {-2000000, "-2000000"},
      {std::numeric_limits<std::int64_t>::max(), "9223372013568.00M"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringUtils::ToFormatedValue(c.value), c.expected) << c.value;
}

// The smallest 32-bit value has no positive counterpart in its type, so negating it there would
// overflow; it must come out whole.
TEST(StringUtilsFormat, WidensThirtyTwoBitValuesTest) {
  EXPECT_EQ(StringUtils::ToFormatedValue(std::int32_t{2500}), "2.50K");
  EXPECT_EQ(StringUtils::ToFormatedValue(std::numeric_limits<std::int32_t>::max()), "2147.48M");
  EXPECT_EQ(StringUtils::ToFormatedValue(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(StringUtilsFormat, UsesThirtyTwoBitFloatArithmeticTest) {
  // 16777217 is not a float; it becomes 16777216 before dividing.
  EXPECT_EQ(StringUtils::ToFormatedValue(std::int64_t{16777217}), "16.78M");
  // 999999999 rounds to the float 1e9 exactly.
  EXPECT_EQ(StringUtils::ToFormatedValue(std::int64_t{999999999}), "1000.00M");
}

// The fraction is dropped toward zero before the threshold is tested: 999.99 becomes 999 and stays
// plain, where rounding first would give 1.00K. -0.7 becomes 0 and loses its sign.
TEST(StringUtilsFormat, TruncatesFloatingPointInputFirstTest) {
  EXPECT_EQ(StringUtils::ToFormatedValue(1999.9), "2.00K");
  EXPECT_EQ(StringUtils::ToFormatedValue(999.99), "999");
  EXPECT_EQ(StringUtils::ToFormatedValue(-0.7), "0");
  EXPECT_EQ(StringUtils::ToFormatedValue(-1500.5), "-1500");
}

// Converting NaN, infinity or an out-of-range value to an integer is undefined in C++, so these
// must throw instead. 1e19 lies above the limit of about 9.22e18, while -2^63 is exactly the
// lowest 64-bit integer and is accepted.
TEST(StringUtilsFormat, RejectsFloatingPointInputWithoutAnIntegerPartTest) {
  EXPECT_THROW(StringUtils::ToFormatedValue(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
  EXPECT_THROW(StringUtils::ToFormatedValue(std::numeric_limits<double>::infinity()), std::invalid_argument);
  EXPECT_THROW(StringUtils::ToFormatedValue(1e19), std::invalid_argument);
  EXPECT_EQ(StringUtils::ToFormatedValue(-9223372036854775808.0), "-9223372036854775808");
}

TEST(StringUtilsFormat, UsesTheDecimalSeparatorOfTheProcessLocaleTest) {
  EXPECT_EQ(Culture::DecimalSeparator(), ".");
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  bool found = false;
  // For a locale that is not installed, setlocale returns null and changes nothing, so a skip has
  // nothing to restore.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    if (std::setlocale(LC_NUMERIC, name)) {
      found = true;
      break;
    }
  if (!found) GTEST_SKIP() << "no locale with a comma separator is installed";
  const std::string formatted = StringUtils::ToFormatedValue(std::int64_t{1500});
  // Restored before the check, so later tests get the point back whatever the outcome.
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(formatted, "1,50K");
}

struct AffixCase {
  const char* text;
  const char* affix;
  StringComparison comparison;
  const char* expected;
};

// At most one copy goes: ViewView keeps its first View. An empty affix, or one longer than the
// text, changes nothing.
TEST(StringUtilsAffix, RemovesASuffixOnlyWhenTheTextEndsWithItTest) {
  const AffixCase cases[] = {
      {"PlayerView", "View", StringComparison::Ordinal, "Player"},
      {"PlayerView", "view", StringComparison::Ordinal, "PlayerView"},
      {"PlayerView", "view", StringComparison::OrdinalIgnoreCase, "Player"},
      {"PlayerView", "VIEW", StringComparison::InvariantCultureIgnoreCase, "Player"},
      {"PlayerView", "VIEW", StringComparison::CurrentCultureIgnoreCase, "Player"},
      {"PlayerView", "view", StringComparison::CurrentCulture, "PlayerView"},
      {"PlayerView", "", StringComparison::Ordinal, "PlayerView"},
      {"", "", StringComparison::Ordinal, ""},
      {"", "View", StringComparison::Ordinal, ""},
      {"View", "View", StringComparison::Ordinal, ""},
      {"iew", "View", StringComparison::Ordinal, "iew"},
      {"ViewView", "View", StringComparison::Ordinal, "View"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringUtils::RemoveSuffix(c.text, c.affix, c.comparison), c.expected)
        << c.text << " / " << c.affix << " / " << static_cast<int>(c.comparison);
}

TEST(StringUtilsAffix, RemovesAPrefixOnlyWhenTheTextStartsWithItTest) {
  const AffixCase cases[] = {
      {"m_speed", "m_", StringComparison::Ordinal, "speed"},
      {"M_speed", "m_", StringComparison::Ordinal, "M_speed"},
      {"M_speed", "m_", StringComparison::OrdinalIgnoreCase, "speed"},
      {"M_speed", "m_", StringComparison::InvariantCulture, "M_speed"},
      {"M_speed", "m_", StringComparison::CurrentCultureIgnoreCase, "speed"},
      {"m_speed", "", StringComparison::Ordinal, "m_speed"},
      {"", "m_", StringComparison::Ordinal, ""},
      {"m", "m_", StringComparison::Ordinal, "m"},
      {"m_m_x", "m_", StringComparison::Ordinal, "m_x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringUtils::RemovePrefix(c.text, c.affix, c.comparison), c.expected)
        << c.text << " / " << c.affix << " / " << static_cast<int>(c.comparison);
}

// A hyphen goes before a capital A to Z, except at the very start, when a small letter stands on
// either side of it. In MyHTTPServer, H follows y and S precedes e, so both get one, while T, T
// and P do not. A digit is no small letter, so a1B stays joined.
TEST(StringUtilsKebab, HyphenatesWordBoundariesTest) {
  const std::pair<const char*, const char*> cases[] = {
      {"Hello", "hello"},
      {"HelloWorld", "hello-world"},
      {"MyHTTPServer", "my-http-server"},
      {"HTMLParser", "html-parser"},
      {"parseHTML", "parse-html"},
      {"ABC", "abc"},
      {"A", "a"},
      {"lower", "lower"},
      {"Level2Done", "level2-done"},
      {"  PaddedName  ", "-padded-name"},  // hyphens go in before the trim
      {"Émile", "Émile"},                  // only A to Z and a to z take part
      {"ÄpfelBaum", "Äpfel-baum"},
      {"", ""},
      // A capital before a small letter starts a word, and so does one after a small letter.
      {"aB", "a-b"},
      {"ABc", "a-bc"},
      {"AbC", "ab-c"},
      {"a1B", "a1b"},
      {"A1B2C3", "a1b2c3"},
      {"XMLHttpRequest", "xml-http-request"},
      {"getURLForID", "get-url-for-id"},
      {"iPhoneX", "i-phone-x"},
      {"URL", "url"},
      {"_PrivateField", "_-private-field"},
      {"snake_Case", "snake_-case"},
      {"Two  Spaces", "two  -spaces"},
      {"Ab\tCd", "ab\t-cd"},
      {"already-kebab", "already-kebab"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StringUtils::PascalToKebabCase(text), expected) << text;
}

// Converting another text in between would reveal a buffer or cache carried over between calls.
TEST(StringUtilsKebab, ResultDoesNotDependOnEarlierCallsTest) {
  const std::string first = StringUtils::PascalToKebabCase("GiftOpenFinished");
  StringUtils::PascalToKebabCase("SomethingElseEntirely");
  EXPECT_EQ(StringUtils::PascalToKebabCase("GiftOpenFinished"), first);
  EXPECT_EQ(first, "gift-open-finished");
}

}  // namespace
