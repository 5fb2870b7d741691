/*
 * Formats the place and the reason of an error and limits their length. Steps are shortened in
 * FormatPath, reasons in the constructor; a path passed in as text is kept whole.
 */
#include "platform/serial/serial_error.h"

#include "engine/core/fields.h"

namespace serial {

namespace {

// Steps listed at each end of a deeper path.
constexpr std::size_t PATH_END_STEPS = 8;
constexpr std::size_t STEP_CHARACTERS = 40;
constexpr std::size_t REASON_CHARACTERS = 240;

// text, or its first limit characters and how long it was.
std::string Cut(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // The note comes on top of the limit: a 50-character step keeps 40 and ends with "...(50
  // characters in all)".
  return text.substr(0, limit) + "...(" + std::to_string(text.size()) + " characters in all)";
}

void AppendStep(std::string& path, const std::string& step) {
  // Element steps bring their own brackets, so only member names get a point: "items", "[2]",
  // "name" become ".items[2].name".
  if (!step.starts_with('[')) path += '.';
  path += Cut(step, STEP_CHARACTERS);
}

}  // namespace

SerialError::SerialError(const std::string& path, const std::string& reason)
    : std::runtime_error(path + ": " + Cut(reason, REASON_CHARACTERS)),
      path_(path),
      reason_(Cut(reason, REASON_CHARACTERS)) {}

SerialError::SerialError(const engine::FieldError& error) : SerialError(FormatPath(error.Path()), error.Reason()) {}

std::string FormatPath(const std::vector<std::string>& steps) {
  std::string path = "$";
  if (steps.size() <= 2 * PATH_END_STEPS) {
    for (const auto& step : steps) AppendStep(path, step);
    return path;
  }
  // With 20 steps this lists 0 to 7, then reports 4 more levels, then lists 12 to 19.
  for (std::size_t i = 0; i < PATH_END_STEPS; ++i) AppendStep(path, steps[i]);
  path += "...(" + std::to_string(steps.size() - 2 * PATH_END_STEPS) + " more levels)...";
  for (std::size_t i = steps.size() - PATH_END_STEPS; i < steps.size(); ++i) AppendStep(path, steps[i]);
  return path;
}

}  // namespace serial
