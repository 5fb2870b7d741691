/*
 * Converts remote text to a float with the process locale's format, taken afresh on each call,
 * then turns down a NaN if the field refuses it.
 */
#include "framework/remote_configs/remote_float_field.h"

#include <cmath>

#include "engine/core/log.h"
#include "framework/remote_configs/number_format.h"

namespace Vesko::Core::RemoteConfigs::Attributes {

bool RemoteFloatField::TryParse(const std::string& stringValue, std::any& convertedValue) const {
  float value = 0.0f;
  bool valid = FloatParsing::TryParse(stringValue, NumberFormat::Current(), value);
  // Infinities pass even where NaN is refused.
  if (valid && std::isnan(value) && m_nan == NaN::Refused) {
    engine::Log::Warning("remote value \"" + Name() + "\" is not a number; the field keeps its value");
    valid = false;
  }
  convertedValue = valid ? value : 0.0f;
  return valid;
}

}  // namespace Vesko::Core::RemoteConfigs::Attributes
