/*
 * Tests how remote configs turn text into field values and back. A config lists its fields in
 * DescribeRemoteFields, pairing a member with a descriptor that holds the remote name and parses
 * the text. Both GetConfigJson and SetJsonToConfig work from that list, so a member left out of it
 * is neither written nor set. The last tests call the float parser directly, with number formats
 * that swap the roles of point and comma.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/remote_configs/number_format.h"
#include "framework/remote_configs/remote_config.h"
#include "framework/remote_configs/remote_config_extensions.h"
#include "framework/remote_configs/remote_float_field.h"

namespace {

using Vesko::Core::RemoteConfigs::FloatParsing;
using Vesko::Core::RemoteConfigs::NumberFormat;
using Vesko::Core::RemoteConfigs::RemoteConfig;
using Vesko::Core::RemoteConfigs::RemoteFieldList;
using Vesko::Core::RemoteConfigs::Attributes::RemoteField;
using Vesko::Core::RemoteConfigs::Attributes::RemoteFloatField;
using Vesko::Core::RemoteConfigs::Extensions::RemoteConfigExtensions;

// Takes the remote name, which is separate from the member name given to Add.
std::shared_ptr<RemoteFloatField> Remote(const char* name) { return std::make_shared<RemoteFloatField>(name); }

// A remote text field, to show that values are written as JSON.
class RemoteTextField final : public RemoteField {
 public:
  explicit RemoteTextField(std::string name) : RemoteField(std::move(name)) {}
  // Accepts any text unchanged, so a test can see exactly what the config passes to a parser.
  bool TryParse(const std::string& stringValue, std::any& convertedValue) const override {
    convertedValue = stringValue;
    return true;
  }
  // Has to match the type of the member it is added with, or Add throws.
  const std::type_info& ValueType() const override { return typeid(std::string); }
};

class Difficulty : public RemoteConfig {
 public:
  float m_speed = 0.25f;
  float m_gravity = 3.0f;
  // Deliberately absent from the list below, to show that setting remote values leaves it alone.
  float m_notRemote = 1.0f;
  std::string m_title = "easy";

 protected:
  // The order of the Add calls is the order of the lines in the text.
  void DescribeRemoteFields(RemoteFieldList& fields) override {
    fields.Add("m_speed", m_speed, Remote("speed"))
        .Add("m_gravity", m_gravity, Remote("gravity"))
        .Add("m_title", m_title, std::make_shared<RemoteTextField>("title"));
    RemoteConfig::DescribeRemoteFields(fields);
  }
};

// A base with a private remote field and a subclass with one of its own.
class BaseLimits : public RemoteConfig {
 public:
  float Cap() const { return m_cap; }

 protected:
  void DescribeRemoteFields(RemoteFieldList& fields) override {
    fields.Add("m_cap", m_cap, Remote("cap"));
    RemoteConfig::DescribeRemoteFields(fields);
  }

 private:
  // Being private, it can be listed only by this class, so a subclass that skips the base call
  // would lose it.
  float m_cap = 10.0f;
};

class Limits final : public BaseLimits {
 public:
  float m_floor = 1.5f;

 protected:
  void DescribeRemoteFields(RemoteFieldList& fields) override {
    // Added before the base call, which is what puts floor ahead of cap in the text.
    fields.Add("m_floor", m_floor, Remote("floor"));
    BaseLimits::DescribeRemoteFields(fields);
  }
};

// Two members share one remote name, which Add accepts; the clash shows only when the text is
// made.
class Twins final : public RemoteConfig {
 public:
  float m_a = 1.0f;
  float m_b = 2.0f;

 protected:
  void DescribeRemoteFields(RemoteFieldList& fields) override {
    fields.Add("m_a", m_a, Remote("twin")).Add("m_b", m_b, Remote("twin"));
  }
};

class Plain final : public RemoteConfig {};

TEST(RemoteConfigText, OneLinePerRemoteFieldInDeclarationOrder) {
  Difficulty difficulty;
  // Each line ends in a space before its line break. A whole float keeps one decimal, so 3 is
  // written as 3.0, and a string is written with its quotes.
  EXPECT_EQ(difficulty.GetConfigJson(), "speed - 0.25 \ngravity - 3.0 \ntitle - \"easy\" \n");
  EXPECT_EQ(RemoteConfigExtensions::GetRemappedData(difficulty),
            (RemoteConfigExtensions::RemappedData{{"speed", "0.25"}, {"gravity", "3.0"}, {"title", "\"easy\""}}));
  EXPECT_EQ(Plain().GetConfigJson(), "");
}

TEST(RemoteConfigText, ASubclassListsItsOwnFieldsBeforeThoseOfItsBase) {
  Limits limits;
  EXPECT_EQ(limits.GetConfigJson(), "floor - 1.5 \ncap - 10.0 \n");
  limits.SetJsonToConfig("cap", "12");
  EXPECT_FLOAT_EQ(limits.Cap(), 12.0f) << "a private base field is set too";
}

// The text needs unique names and throws, while setting goes on past the first match and reaches
// both members.
TEST(RemoteConfigText, TwoFieldsWithOneNameFailTheTextAndBothAreSet) {
  Twins twins;
  EXPECT_THROW(twins.GetConfigJson(), std::invalid_argument);
  twins.SetJsonToConfig("twin", "7");
  EXPECT_FLOAT_EQ(twins.m_a, 7.0f);
  EXPECT_FLOAT_EQ(twins.m_b, 7.0f);
}

// A rejected value leaves the default of 0.25. Names match exactly, so neither the member name
// m_speed nor Speed with a capital works. The value 1e39 is well formed but beyond the range of a
// float, so it is rejected too.
TEST(RemoteConfigSet, OnlyAValidValueUnderARemoteNameChangesAField) {
  struct Case {
    const char* name;
    const char* value;
    float speed;  // after the call
  };
  const std::vector<Case> cases = {
      {"speed", "0.5", 0.5f},  {"speed", " -1.25e1 ", -12.5f}, {"speed", "1,000.5", 1000.5f},
      {"speed", "abc", 0.25f}, {"speed", "", 0.25f},           {"speed", "0,5.", 0.25f},
      {"speed", "2,5", 0.25f}, {"speed", "1e39", 0.25f},       {"m_speed", "0.5", 0.25f},
      {"Speed", "0.5", 0.25f}, {"unknown", "0.5", 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " = '" << c.value << "'");
    // A new config for each case, so an unchanged field shows 0.25 and not the result of an
    // earlier case.
    Difficulty difficulty;
    difficulty.SetJsonToConfig(c.name, c.value);
    EXPECT_FLOAT_EQ(difficulty.m_speed, c.speed);
    EXPECT_FLOAT_EQ(difficulty.m_gravity, 3.0f);
    EXPECT_FLOAT_EQ(difficulty.m_notRemote, 1.0f);
  }
}

// The surrounding quotes are not stripped, even though GetConfigJson writes strings with quotes.
TEST(RemoteConfigSet, AValueIsHandedToTheParserAsItIs) {
  Difficulty difficulty;
  difficulty.SetJsonToConfig("title", "\"hard\"");
  EXPECT_EQ(difficulty.m_title, "\"hard\"");
}

TEST(RemoteConfigFields, ADescriptorMustGiveValuesOfTheFieldsType) {
  int lives = 3;
  RemoteFieldList fields;
  // The descriptor yields floats and the member is an int, so Add refuses the pair and leaves the
  // list as it was.
  EXPECT_THROW(fields.Add("m_lives", lives, Remote("lives")), std::logic_error);
  EXPECT_TRUE(fields.Entries().empty());
}

TEST(RemoteFloatParsing, ReportsValidityAndGivesZeroForInvalidText) {
  // Starts at a value other than zero, so the zero checked next must have been written by the
  // failed parse. The result holds a float even then, or the any_cast would throw.
  std::any converted = 9.0f;
  EXPECT_FALSE(RemoteFloatField("x").TryParse("1..2", converted));
  EXPECT_EQ(std::any_cast<float>(converted), 0.0f);
  EXPECT_TRUE(RemoteFloatField("x").TryParse("+.5", converted));
  EXPECT_EQ(std::any_cast<float>(converted), 0.5f);
}

TEST(RemoteFloatParsing, NumberTextOfTheInvariantAndOfACommaCulture) {
  NumberFormat comma;
  comma.decimalSeparator = ",";
  comma.groupSeparator = ".";
  struct Case {
    const char* text;
    const NumberFormat& format;
    bool valid;
    float value;
  };
  // Kept in a named variable because Case stores a reference to it; a temporary in the table would
  // be gone before the loop runs.
  const NumberFormat invariant = NumberFormat::Invariant();
  // Groups are checked strictly: one to three digits first, then exactly three after each
  // separator, and none after the decimal separator. So 1.500 in the comma format is 1500, while
  // 1.5 is invalid there because its group has one digit. A value too small for a float, such as
  // 1e-50, is valid and becomes 0.
  const std::vector<Case> cases = {
      {"3", invariant, true, 3.0f},
      {"\t+2.5\n", invariant, true, 2.5f},
      {"5.", invariant, true, 5.0f},
      {"1,234,567.5", invariant, true, 1234567.5f},
      {"2E-3", invariant, true, 0.002f},
      {"1e-50", invariant, true, 0.0f},
      {"1,5", comma, true, 1.5f},
      {"1.234,5", comma, true, 1234.5f},
      {"1.5", comma, false, 0},
      {"1.500", comma, true, 1500.0f},
      {"-1,000", invariant, true, -1000.0f},
      {"12,345,678", invariant, true, 12345678.0f},
      {"1,000e3", invariant, true, 1e6f},
      {"2,5", invariant, false, 0},
      {"12,34", invariant, false, 0},
      {"1,2345", invariant, false, 0},
      {"1234,567", invariant, false, 0},
      {"1,234,56", invariant, false, 0},
      {"1,,234", invariant, false, 0},
      {".", invariant, false, 0},
      {"-", invariant, false, 0},
      {"1e", invariant, false, 0},
      {",5", invariant, false, 0},
      {"5,", invariant, false, 0},
      {"1.5,0", invariant, false, 0},
      {"0x10", invariant, false, 0},
      {"(1)", invariant, false, 0},
      {"1 000", invariant, false, 0},
      {"3-", invariant, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    float value = -99.0f;
    EXPECT_EQ(FloatParsing::TryParse(c.text, c.format, value), c.valid);
    // For invalid text only the returned flag is checked, not what is left in value.
    if (c.valid) {
      EXPECT_FLOAT_EQ(value, c.value);
    }
  }
}

// Leading space and a sign are allowed, and letter case does not matter for Infinity. The short
// form inf is refused, although the C library's own parsers accept it.
TEST(RemoteFloatParsing, InfinityAndNotANumberSymbols) {
  const NumberFormat invariant = NumberFormat::Invariant();
  float value = 0;
  ASSERT_TRUE(FloatParsing::TryParse(" Infinity", invariant, value));
  EXPECT_TRUE(std::isinf(value) && value > 0);
  ASSERT_TRUE(FloatParsing::TryParse("-infinity", invariant, value));
  EXPECT_TRUE(std::isinf(value) && value < 0);
  ASSERT_TRUE(FloatParsing::TryParse("NaN", invariant, value));
  EXPECT_TRUE(std::isnan(value));
  EXPECT_FALSE(FloatParsing::TryParse("inf", invariant, value));
}

// A C++ program starts in the classic locale, so this holds only as long as nothing in the test
// program has set another one.
TEST(RemoteFloatParsing, TheProcessLocaleOfAProgramThatChoseNoneIsTheInvariantCulture) {
  const NumberFormat current = NumberFormat::Current();
  EXPECT_EQ(current.decimalSeparator, ".");
  EXPECT_EQ(current.groupSeparator, ",");
}

}  // namespace
