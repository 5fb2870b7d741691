/*
 * Reads the locale's separators anew for each parse, so a changed locale applies to the next
 * value.
 */
#include "framework/remote_configs/remote_float_field.h"

#include "framework/remote_configs/number_format.h"

namespace Vesko::Core::RemoteConfigs::Attributes {

bool RemoteFloatField::TryParse(const std::string& stringValue, std::any& convertedValue) const {
  float value = 0.0f;
  const bool valid = FloatParsing::TryParse(stringValue, NumberFormat::Current(), value);
  // Both branches are float, so the std::any holds the exact type that the field's assign casts
  // to.
  convertedValue = valid ? value : 0.0f;
  return valid;
}

}  // namespace Vesko::Core::RemoteConfigs::Attributes
