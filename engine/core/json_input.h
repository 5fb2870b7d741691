#pragma once
// JSON text from outside the program (data files, replays, stored objects): parsed
// with a limit on nesting, and bad values described by their kind, never printed.
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

// Arrays and objects nested deeper than this are refused while parsing: copying,
// printing and the recursive readers of a document take stack for every level.
inline constexpr int MAX_JSON_DEPTH = 64;

// Text that is not JSON, or nests too deeply. The message says what is wrong but
// names no file: callers add that.
class JsonInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// JsonInputError "not valid JSON: ..." or "arrays and objects nested more than 64 deep".
Json ParseJsonInput(std::string_view text);

// For a file whose top level holds a fixed set of keys, so that a misspelled one is not
// passed over: "unknown key \"Fields\" (the file holds \"type\" and \"fields\")" for the
// first key of object that is none of known, or nothing when every key is known.
std::optional<std::string> UnknownKeyMessage(const Json& object, std::initializer_list<std::string_view> known);

// A value's kind: "null", "a boolean", "an integer", "a number", "a text", "an array"
// or "an object".
std::string JsonKindName(const Json& value);

// A value in a few words, however large: "null", "a boolean", the number itself,
// "a text of 12 characters", "an array of 3 elements", "an object of 2 members".
std::string DescribeJsonValue(const Json& value);

}  // namespace engine
