#include "platform/serial/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/float_chars.h"
#include "engine/core/json_input.h"
#include "platform/serial/serial_error.h"

namespace serial::detail {

namespace {

// "[json.exception.parse_error.101] parse error at ..." without the library's tag.
std::string WithoutLibraryTag(std::string message) {
  if (const auto end = message.find("] "); message.starts_with("[json.exception.") && end != std::string::npos)
    message.erase(0, end + 2);
  return message;
}

// "[index]", a path step.
std::string IndexStep(std::size_t index) {
  // Appended piece by piece: g++ 12 misreads the operator+ chain as an overflow.
  std::string step(1, '[');
  step += std::to_string(index);
  step += ']';
  return step;
}

// Follows a parse event by event and remembers where it stopped: the path of the
// member or element whose value was broken, or of the first one nested too deeply.
class PathTracker final : public nlohmann::json_sax<engine::Json> {
 public:
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(string_t& name) override {
    frames_.back().key = name;
    frames_.back().hasKey = true;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    path_ = PathOfFrames();
    reason_ = WithoutLibraryTag(error.what());
    return false;
  }

  const std::string& Path() const { return path_; }
  // Empty when the text stopped at the nesting limit rather than at an error.
  const std::string& Reason() const { return reason_; }

 private:
  struct Frame {
    bool array = false;
    std::size_t index = 0;
    std::string key;
    bool hasKey = false;
  };

  std::string PathOfFrames() const {
    std::vector<std::string> steps;
    for (const auto& frame : frames_) {
      if (frame.array) {
        steps.push_back(IndexStep(frame.index));
      } else if (frame.hasKey) {
        steps.push_back(frame.key);
      }
    }
    return FormatPath(steps);
  }

  bool Open(bool array) {
    if (frames_.size() >= static_cast<std::size_t>(engine::MAX_JSON_DEPTH)) {
      path_ = PathOfFrames();
      return false;
    }
    frames_.push_back({array, 0, {}, false});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return Value();
  }
  // A value of the innermost container is complete.
  bool Value() {
    if (frames_.empty()) return true;
    Frame& frame = frames_.back();
    if (frame.array)
      ++frame.index;
    else
      frame.hasKey = false;
    return true;
  }

  std::vector<Frame> frames_;
  std::string path_ = "$";
  std::string reason_;
};

std::string NonFiniteReason(double value) {
  const char* name = std::isnan(value) ? "NaN" : value < 0 ? "-infinity" : "infinity";
  return std::string("the number ") + name + " has no JSON form";
}

// Finds the first number of value that is not finite. Its path is built only on the
// way back from a find, innermost step first, so a clean value costs no strings.
bool FindNonFinite(const engine::Json& value, std::vector<std::string>& stepsInward, double& found) {
  if (value.is_number_float()) {
    found = value.get<double>();
    return !std::isfinite(found);
  }
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it)
      if (FindNonFinite(it.value(), stepsInward, found)) {
        stepsInward.push_back(it.key());
        return true;
      }
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i)
      if (FindNonFinite(value[i], stepsInward, found)) {
        stepsInward.push_back(IndexStep(i));
        return true;
      }
  }
  return false;
}

void RefuseNonFiniteNumbers(const engine::Json& value) {
  std::vector<std::string> steps;
  double found = 0.0;
  if (!FindNonFinite(value, steps, found)) return;
  std::reverse(steps.begin(), steps.end());
  throw SerialError(FormatPath(steps), NonFiniteReason(found));
}

bool HoldsNoContent(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

std::optional<engine::Json> ParseJson(std::string_view text) {
  if (HoldsNoContent(text)) return std::nullopt;
  try {
    return engine::ParseJsonInput(text);
  } catch (const engine::JsonInputError& error) {
    // Parsed again, only to find the path of the fault.
    PathTracker tracker;
    engine::Json::sax_parse(text, &tracker);
    throw SerialError(tracker.Path(), tracker.Reason().empty() ? error.what() : "broken JSON: " + tracker.Reason());
  }
}

std::string DumpJson(const engine::Json& value, int indent) {
  RefuseNonFiniteNumbers(value);
  try {
    return value.dump(indent);
  } catch (const engine::Json::type_error& e) {
    throw SerialError("$", "cannot write the value: " + WithoutLibraryTag(e.what()));
  }
}

std::string FloatText(float value) {
  if (!std::isfinite(value)) throw SerialError("$", NonFiniteReason(value));
  char buffer[32];
  const auto result = engine::FloatToChars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace serial::detail
