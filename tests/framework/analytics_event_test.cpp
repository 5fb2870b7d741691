/*
 * Fixes how analytics events, parameter values, status numbers and back-end flags behave as plain
 * data. An event pairs a name with a shared, ordered dictionary; AddParameter fills it and returns
 * an event for chaining, and ToString prints each value through its own text form. Half of the
 * tests walk a table of inputs and expected results. They need no engine and share no state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/analytics/analytics_event.h"
#include "framework/core/analytics/analytics_status.h"
#include "framework/core/analytics/analytics_type.h"

namespace {

using Vesko::Core::Analytics::AnalyticsParameters;
using Vesko::Core::Analytics::AnalyticsStatus;
using Vesko::Core::Analytics::AnalyticsStatusExtension;
using Vesko::Core::Analytics::AnalyticsType;
using Vesko::Core::Analytics::AnalyticsValue;

TEST(AnalyticsEventText, ListsTheParametersInTheOrderAdded) {
  struct Case {
    AnalyticsEvent event;
    const char* text;
  };
  // Values are quoted whatever their kind: true prints as "True", 4.0 as "4", and null as empty
  // text. An empty name is allowed, which leaves the text starting with a space.
  const std::vector<Case> cases = {
      {AnalyticsEvent("level_start"), "level_start ()"},
      {AnalyticsEvent("ad_banner_fail").AddParameter("fail_reason", "timeout"),
       R"(ad_banner_fail ("fail_reason": "timeout"))"},
      {AnalyticsEvent("level_end").AddParameter("level", 3).AddParameter("won", true).AddParameter("time", 12.5),
       R"(level_end ("level": "3", "won": "True", "time": "12.5"))"},
      {AnalyticsEvent("e").AddParameter("gone", nullptr).AddParameter("lost", false).AddParameter("whole", 4.0),
       R"(e ("gone": "", "lost": "False", "whole": "4"))"},
      {AnalyticsEvent("").AddParameter("", ""), R"( ("": ""))"},
      {AnalyticsEvent("e").AddParameter("ratio", 0.1f), R"(e ("ratio": "0.1"))"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.event.ToString(), c.text);
}

// AddParameter works on a const event because it changes the dictionary behind the pointer. A
// parameter added through one copy therefore appears in all three events here.
TEST(AnalyticsEventParameters, CopiesShareOneDictionary) {
  const AnalyticsEvent original("purchase");
  const AnalyticsEvent copy = original;
  const AnalyticsEvent chained = copy.AddParameter("item", "plane");

  for (const AnalyticsEvent* event : {&original, &copy, &chained}) {
    EXPECT_EQ(event->Name(), "purchase");
    // Compares the pointers, not the contents, so equal but separate dictionaries would fail.
    EXPECT_EQ(event->Parameters(), original.Parameters());
    EXPECT_EQ(event->ToString(), R"(purchase ("item": "plane"))");
  }
  EXPECT_NE(AnalyticsEvent("purchase").Parameters(), original.Parameters()) << "a new event has its own dictionary";
}

// A repeated key throws instead of overwriting, and because the dictionary is shared, a key added
// through a copy counts as well.
TEST(AnalyticsEventParameters, ARepeatedKeyIsAnArgumentErrorAndKeepsTheFirstValue) {
  const AnalyticsEvent event = AnalyticsEvent("e").AddParameter("placement", "menu");
  EXPECT_THROW(event.AddParameter("placement", "shop"), std::invalid_argument);
  EXPECT_EQ(*event.Parameters(), (AnalyticsParameters{{"placement", "menu"}}));
}

// A default-constructed event has no dictionary at all, unlike AnalyticsEvent(""), which has a
// name, though empty, and works.
TEST(AnalyticsEventParameters, AnEventWithoutANameCannotBeUsed) {
  const AnalyticsEvent empty;
  EXPECT_EQ(empty.Parameters(), nullptr);
  EXPECT_THROW(empty.AddParameter("a", 1), std::logic_error);
  EXPECT_THROW(empty.ToString(), std::logic_error);
}

TEST(AnalyticsValueKinds, NoneTextsNumbersAndBooleans) {
  EXPECT_TRUE(AnalyticsValue().IsNone());
  EXPECT_TRUE(AnalyticsValue(static_cast<const char*>(nullptr)).IsNone());
  EXPECT_EQ(AnalyticsValue(-7L).ToText(), "-7");
  EXPECT_EQ(AnalyticsValue(0.25f).ToText(), "0.25");
  // In C++ a string literal converts to bool more readily than to std::string, so this also checks
  // that a literal is kept as text.
  EXPECT_EQ(AnalyticsValue(std::string("x")), AnalyticsValue("x"));
  EXPECT_NE(AnalyticsValue(1), AnalyticsValue(true)) << "a number is not a boolean";
}

// A float prints as its own shortest text, not as the double it widens to
// (0.1f would be 0.10000000149011612).
TEST(AnalyticsValueKinds, NumbersPrintAsTheShortestTextOfTheirOwnType) {
  struct Case {
    AnalyticsValue value;
    const char* text;
  };
  // The type decides the text, not only the number: 0.1f prints as "0.1", while the same value
  // widened to double needs 17 digits. Exponents have at least two digits, as in "1e-07".
  const std::vector<Case> cases = {
      {0.1f, "0.1"},
      {1.1f, "1.1"},
      {-2.7f, "-2.7"},
      {3.0f, "3"},
      {16777216.0f, "16777216"},
      {1.0e-7f, "1e-07"},
      {3.4028235e38f, "3.4028235e+38"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {0.1, "0.1"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {1.0 / 3.0, "0.3333333333333333"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.ToText(), c.text);
}

// Only Enabled and Awaiting enable; a number outside the three members never does.
TEST(AnalyticsStatusValues, AwaitingCountsAsEnabledAndOtherNumbersAreNamedByThemselves) {
  // -1 has all bits set, so a test of single bits would call it enabled; only a comparison with
  // the exact members rejects it. Unknown numbers are named by their decimal text.
  const struct Case {
    AnalyticsStatus status;
    bool enabled;
    const char* name;
  } cases[] = {
      {AnalyticsStatus::Enabled, true, "Enabled"},     {AnalyticsStatus::Disabled, false, "Disabled"},
      {AnalyticsStatus::Awaiting, true, "Awaiting"},   {static_cast<AnalyticsStatus>(3), false, "3"},
      {static_cast<AnalyticsStatus>(6), false, "6"},  // bit 1 set with another
      {static_cast<AnalyticsStatus>(-1), false, "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AnalyticsStatusExtension::IsEnabled(c.status), c.enabled);
    EXPECT_EQ(AnalyticsStatusExtension::Name(c.status), c.name);
  }
}

// Which back-ends each named set reaches, as a sender masks them: the default leaves
// out the two UA back-ends, and the two sets together make every back-end.
TEST(AnalyticsTypeFlags, NamedSetsReachTheirBackEndsAndNoOthers) {
  // Each flag belongs to exactly one of the two sets, so adding a back-end means a new row here
  // with one of the columns true.
  const struct Backend {
    AnalyticsType flag;
    bool inDefault, inUa;
  } backends[] = {
      {AnalyticsType::Facebook, true, false},  {AnalyticsType::AppMetrica, true, false},
      {AnalyticsType::Firebase, false, true},  {AnalyticsType::Appsflyer, false, true},
      {AnalyticsType::Amplitude, true, false},
  };
  // Compares with the flag instead of testing for nonzero, so a set that holds only some of a
  // flag's bits does not count.
  const auto reaches = [](AnalyticsType set, AnalyticsType flag) { return (set & flag) == flag; };
  // Starts from one real flag; the loop adds it again, which changes nothing.
  AnalyticsType every = AnalyticsType::Facebook;
  for (const Backend& b : backends) {
    SCOPED_TRACE(static_cast<int>(b.flag));
    EXPECT_EQ(reaches(AnalyticsType::Default, b.flag), b.inDefault);
    EXPECT_EQ(reaches(AnalyticsType::UA, b.flag), b.inUa);
    EXPECT_TRUE(reaches(AnalyticsType::All, b.flag));
    EXPECT_TRUE(reaches(AnalyticsType::Default | AnalyticsType::UA, b.flag));
    every = every | b.flag;
  }
  // The checks in the loop would not notice an extra bit in All, but this equality does.
  EXPECT_EQ(every, AnalyticsType::All) << "All is exactly the five back-ends";
}

}  // namespace
