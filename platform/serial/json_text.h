#pragma once
// JSON text in and out for the serialiser: parsing with the path of the first error,
// writing compact or indented, and floats written as short as they read back.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/fields.h"

namespace serial::detail {

// Nothing when the text holds no JSON content (empty or only white space). Broken
// JSON raises SerialError with the path of the member or element being read.
std::optional<engine::Json> ParseJson(std::string_view text);
// indent < 0: compact. A text that is not UTF-8, or a number that is not finite
// (JSON has none for it, and null would read back as no value), raises SerialError
// with the path of the value.
std::string DumpJson(const engine::Json& value, int indent);
// The shortest text that reads back as value, with ".0" when it has no fraction.
// Always a point as the decimal separator; a value that is not finite raises
// SerialError, as in DumpJson.
std::string FloatText(float value);

}  // namespace serial::detail
