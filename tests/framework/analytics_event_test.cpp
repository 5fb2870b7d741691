/*
 * Pins down the analytics value types: how an event prints itself, how its parameters are shared
 * and guarded, how values turn into text, and which status and type numbers count as what. An
 * event is a light handle on a dictionary, so adding a parameter through one copy is visible in
 * the others. The texts are compared exactly, so a change in number formatting or order fails
 * here. Some numeric values are checked at compile time.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/analytics/analytics_event.h"
#include "framework/core/analytics/analytics_status.h"
#include "framework/core/analytics/analytics_type.h"
#include "framework/core/analytics/ilevel_complete_listener.h"
#include "framework/core/analytics/subscription_stage.h"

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
  // Values are quoted whatever their kind, booleans print as True and False, and a null prints as
  // an empty text. A whole double loses its fraction: 4.0 becomes "4". An empty name is allowed
  // and differs from having no name at all.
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

TEST(AnalyticsEventParameters, CopiesShareOneDictionary) {
  const AnalyticsEvent original("purchase");
  // Copied before the parameter is added, so the copy can only show it if the dictionary itself is
  // shared.
  const AnalyticsEvent copy = original;
  const AnalyticsEvent chained = copy.AddParameter("item", "plane");

  for (const AnalyticsEvent* event : {&original, &copy, &chained}) {
    EXPECT_EQ(event->Name(), "purchase");
    // Compares the pointers, not the contents: all three handles hold one dictionary. AddParameter
    // works on a const event for the same reason, since it changes the dictionary and not the
    // handle.
    EXPECT_EQ(event->Parameters(), original.Parameters());
    EXPECT_EQ(event->ToString(), R"(purchase ("item": "plane"))");
  }
  EXPECT_NE(AnalyticsEvent("purchase").Parameters(), original.Parameters()) << "a new event has its own dictionary";
}

TEST(AnalyticsEventParameters, ARepeatedKeyIsAnArgumentErrorAndKeepsTheFirstValue) {
  const AnalyticsEvent event = AnalyticsEvent("e").AddParameter("placement", "menu");
  EXPECT_THROW(event.AddParameter("placement", "shop"), std::invalid_argument);
  // The rejected call must leave the dictionary as it was, with "menu" still stored.
  EXPECT_EQ(*event.Parameters(), (AnalyticsParameters{{"placement", "menu"}}));
}

// A default-constructed event has a null dictionary. Reading the pointer is allowed, but adding to
// it or printing it throws instead of dereferencing null.
TEST(AnalyticsEventParameters, AnEventWithoutANameCannotBeUsed) {
  const AnalyticsEvent empty;
  EXPECT_EQ(empty.Parameters(), nullptr);
  EXPECT_THROW(empty.AddParameter("a", 1), std::logic_error);
  EXPECT_THROW(empty.ToString(), std::logic_error);
}

TEST(AnalyticsValueKinds, NoneTextsNumbersAndBooleans) {
  EXPECT_TRUE(AnalyticsValue().IsNone());
  // A null C string becomes "no value" instead of being read as text. The cast picks the const
  // char* constructor, because a bare nullptr has a type of its own.
  EXPECT_TRUE(AnalyticsValue(static_cast<const char*>(nullptr)).IsNone());
  EXPECT_EQ(AnalyticsValue(-7L).ToText(), "-7");
  EXPECT_EQ(AnalyticsValue(0.25f).ToText(), "0.25");
  EXPECT_EQ(AnalyticsValue(std::string("x")), AnalyticsValue("x"));
  // The kind is part of equality, so 1 and true differ even though C++ would convert one to the
  // other.
  EXPECT_NE(AnalyticsValue(1), AnalyticsValue(true)) << "a number is not a boolean";
}

// A float prints as its own shortest text, not as the double it widens to
// (0.1f would be 0.10000000149011612).
TEST(AnalyticsValueKinds, NumbersPrintAsTheShortestTextOfTheirOwnType) {
  struct Case {
    AnalyticsValue value;
    const char* text;
  };
  // The same number gives two texts by type: 0.1f prints as "0.1", but widened to double it shows
  // the digits a float cannot hold. 16777216.0f is 2 to the power 24 and prints in full, while
  // very small and very large values switch to an exponent.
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

// The whole value is compared rather than single bits, so the combinations 3 and 6 count as not
// enabled. A number with no name prints as its digits.
TEST(AnalyticsStatusValues, AwaitingCountsAsEnabled) {
  EXPECT_TRUE(AnalyticsStatusExtension::IsEnabled(AnalyticsStatus::Enabled));
  EXPECT_FALSE(AnalyticsStatusExtension::IsEnabled(AnalyticsStatus::Disabled));
  EXPECT_TRUE(AnalyticsStatusExtension::IsEnabled(AnalyticsStatus::Awaiting));
  EXPECT_FALSE(AnalyticsStatusExtension::IsEnabled(static_cast<AnalyticsStatus>(3)));
  EXPECT_FALSE(AnalyticsStatusExtension::IsEnabled(static_cast<AnalyticsStatus>(6))) << "bit 1 set with another";
  EXPECT_EQ(AnalyticsStatusExtension::Name(static_cast<AnalyticsStatus>(7)), "7");
}

// Default is 16 + 2 + 1 and UA is 8 + 4. They share no bit and together give 31, which is All.
// These are compile-time checks, so changing a flag stops the build.
TEST(AnalyticsTypeFlags, NamedCombinations) {
  static_assert(static_cast<int>(AnalyticsType::Default) == 19);
  static_assert(static_cast<int>(AnalyticsType::UA) == 12);
  static_assert(static_cast<int>(AnalyticsType::All) == 31);
  static_assert((AnalyticsType::Default & AnalyticsType::UA) == static_cast<AnalyticsType>(0));
  static_assert((AnalyticsType::Default | AnalyticsType::UA) == AnalyticsType::All);
}

// Declared for applications; they only need to compile and keep their values.
class LevelCounter final : public Vesko::Core::Analytics::ILevelCompleteListener {
 public:
  void OnLevelComplete(std::int32_t levelNumber) override { last = levelNumber; }
  std::int32_t last = 0;
};

TEST(AnalyticsDeclarations, ListenerAndSubscriptionStage) {
  LevelCounter counter;
  // Called through the interface, to prove that the override is the one reached.
  static_cast<Vesko::Core::Analytics::ILevelCompleteListener&>(counter).OnLevelComplete(4);
  EXPECT_EQ(counter.last, 4);
  static_assert(static_cast<int>(Vesko::Core::Enums::SubscriptionStage::Show) == 2);
}

}  // namespace
