#include "platform/serial/serial_error.h"

#include "engine/core/fields.h"

namespace serial {

SerialError::SerialError(const std::string& path, const std::string& reason)
    : std::runtime_error(path + ": " + reason), path_(path), reason_(reason) {}

SerialError::SerialError(const engine::FieldError& error) : SerialError(FormatPath(error.Path()), error.Reason()) {}

std::string FormatPath(const std::vector<std::string>& steps) {
  std::string path = "$";
  for (const auto& step : steps) {
    if (!step.starts_with('[')) path += '.';
    path += step;
  }
  return path;
}

}  // namespace serial
