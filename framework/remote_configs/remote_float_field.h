#pragma once
// The descriptor of a remote 32-bit floating-point field; values are number texts in
// the current culture's format. A field that no NaN can stand for refuses one.
#include <any>
#include <string>
#include <typeinfo>
#include <utility>

#include "framework/remote_configs/remote_field.h"

namespace Vesko::Core::RemoteConfigs::Attributes {

class RemoteFloatField : public RemoteField {
 public:
  static const char* FullTypeName() { return "Vesko.Core.RemoteConfigs.Attributes.RemoteFloatField"; }

  enum class NaN { Accepted, Refused };

  explicit RemoteFloatField(std::string name, NaN nan = NaN::Accepted) : RemoteField(std::move(name)), m_nan(nan) {}

  // convertedValue holds the float, or 0 when the text is not valid. A refused NaN is
  // not valid, and a warning names the field so that it is seen to keep its value.
  bool TryParse(const std::string& stringValue, std::any& convertedValue) const override;
  const std::type_info& ValueType() const override { return typeid(float); }

 private:
  NaN m_nan;
};

}  // namespace Vesko::Core::RemoteConfigs::Attributes
