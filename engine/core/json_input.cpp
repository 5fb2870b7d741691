#include "engine/core/json_input.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/float_chars.h"

namespace engine {

namespace {

// Thrown from the parser's callback to end the parse at the first level too deep.
struct TooDeep {};

std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Code points, not bytes: a text from outside is UTF-8.
std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (const unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

std::string NumberText(double value) {
  char text[32];
  const auto result = FloatToChars(text, text + sizeof(text), value);
  return std::string(text, result.ptr);
}

}  // namespace

Json ParseJsonInput(std::string_view text) {
  // The callback sees the depth of each array or object as it opens (0 for the outermost).
  const auto limitDepth = [](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= MAX_JSON_DEPTH)
      throw TooDeep{};
    return true;
  };
  try {
    return Json::parse(text, limitDepth);
  } catch (const TooDeep&) {
    throw JsonInputError("arrays and objects nested more than " + std::to_string(MAX_JSON_DEPTH) + " deep");
  } catch (const Json::exception& e) {
    // Syntax errors and numbers beyond a double (1e999) alike.
    throw JsonInputError(std::string("not valid JSON: ") + e.what());
  }
}

std::string DescribeJsonValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
      return std::to_string(value.get<long long>());
    case Json::value_t::number_unsigned:
      return std::to_string(value.get<unsigned long long>());
    case Json::value_t::number_float:
      return NumberText(value.get<double>());
    case Json::value_t::string:
      return "a text of " + Counted(CharacterCount(value.get_ref<const std::string&>()), "character", "characters");
    case Json::value_t::array:
      return "an array of " + Counted(value.size(), "element", "elements");
    case Json::value_t::object:
      return "an object of " + Counted(value.size(), "member", "members");
    default:
      return "an unsupported value";
  }
}

}  // namespace engine
