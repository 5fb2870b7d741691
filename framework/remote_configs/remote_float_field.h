#pragma once
// The descriptor of a remote 32-bit floating-point field; values are number texts in
// the current culture's format.
#include <any>
#include <string>
#include <typeinfo>
#include <utility>

#include "framework/remote_configs/remote_field.h"

namespace Vesko::Core::RemoteConfigs::Attributes {

class RemoteFloatField : public RemoteField {
 public:
  static const char* FullTypeName() { return "Vesko.Core.RemoteConfigs.Attributes.RemoteFloatField"; }

  explicit RemoteFloatField(std::string name) : RemoteField(std::move(name)) {}

  // convertedValue holds the float, or 0 when the text is not valid.
  bool TryParse(const std::string& stringValue, std::any& convertedValue) const override;
  const std::type_info& ValueType() const override { return typeid(float); }
};

}  // namespace Vesko::Core::RemoteConfigs::Attributes
