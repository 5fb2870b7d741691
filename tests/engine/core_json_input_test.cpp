// JSON from outside: nesting is limited while parsing, and values are described by
// their kind and size.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/fields.h"
#include "engine/core/json_input.h"

namespace {

std::string Nested(int levels, const std::string& open, const std::string& inner, const std::string& close) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  text += inner;
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

// The message of the JsonInputError that parsing text raises, or "" when it parses.
std::string ErrorOf(const std::string& text) {
  try {
    engine::ParseJsonInput(text);
  } catch (const engine::JsonInputError& e) {
    return e.what();
  }
  return "";
}

TEST(JsonInput, NestingUpToTheLimitParsesAndDeeperIsRefused) {
  const std::string tooDeep = "arrays and objects nested more than 64 deep";
  struct Case {
    std::string text;
    std::string message;  // empty: parses
  };
  const Case cases[] = {
      {Nested(engine::MAX_JSON_DEPTH, "[", "1", "]"), ""},
      {Nested(engine::MAX_JSON_DEPTH - 1, R"({"a": )", "[]", "}"), ""},
      {Nested(engine::MAX_JSON_DEPTH + 1, "[", "", "]"), tooDeep},
      {Nested(engine::MAX_JSON_DEPTH, R"({"a": )", "{}", "}"), tooDeep},
      // Deep enough to run the stack out in a copy or a dump() of the document.
      {Nested(100000, "[", "", "]"), tooDeep},
      {Nested(100000, "[{\"k\": ", "0", "}]"), tooDeep},
      // Refused at the limit, before the parser reaches the broken end.
      {Nested(100000, "[", "", ""), tooDeep},
      {"[1, 2", "not valid JSON: "},
      {"", "not valid JSON: "},
      {"[1e999]", "not valid JSON: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const std::string message = ErrorOf(c.text);
    if (c.message.empty())
      EXPECT_EQ(message, "");
    else
      EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
  }
  EXPECT_EQ(engine::ParseJsonInput(R"({"b": [1, {"c": null}], "a": "x"})").dump(), R"({"b":[1,{"c":null}],"a":"x"})");
}

// Members keep their order, and a repeated key keeps its first place with its last value,
// in objects small enough to be scanned and in ones large enough to be indexed.
TEST(JsonInput, RepeatedKeysKeepTheirFirstPlaceAndLastValue) {
  for (const int keys : {3, 40}) {
    SCOPED_TRACE(keys);
    std::string text = "{";
    for (int k = keys - 1; k >= 0; --k) text += "\"k" + std::to_string(k) + "\": " + std::to_string(k) + ", ";
    text += R"("k0": {"inner": [{}, {"k1": 1, "k1": 2}]}, "k1": "last", "z": null})";
    const engine::Json document = engine::ParseJsonInput(text);
    ASSERT_EQ(document.size(), static_cast<std::size_t>(keys) + 1);
    auto it = document.begin();
    for (int k = keys - 1; k >= 0; --k, ++it) EXPECT_EQ(it.key(), "k" + std::to_string(k));
    EXPECT_EQ(it.key(), "z");
    EXPECT_EQ(document["k1"], "last");
    EXPECT_EQ(document["k0"].dump(), R"({"inner":[{},{"k1":2}]})");
    EXPECT_EQ(document["k2"], 2);
  }
}

TEST(JsonInput, ValuesAreDescribedByKindAndSizeNeverPrinted) {
  const std::pair<engine::Json, std::string> cases[] = {
      {nullptr, "null"},
      {true, "a boolean"},
      {-7, "-7"},
      {18446744073709551615ull, "18446744073709551615"},
      {0.5, "0.5"},
      {"", "a text of 0 characters"},
      {"1", "a text of 1 character"},
      {"h\u00e9llo", "a text of 5 characters"},
      {std::string(100000, 'x'), "a text of 100000 characters"},
      {engine::Json::array({1, 2, 3}), "an array of 3 elements"},
      {engine::Json::array({engine::Json::array()}), "an array of 1 element"},
      {engine::ParseJsonInput(R"({"a": {"b": [1, 2]}, "c": 1})"), "an object of 2 members"},
  };
  for (const auto& [value, description] : cases) EXPECT_EQ(engine::DescribeJsonValue(value), description);
}

}  // namespace
