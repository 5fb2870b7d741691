#pragma once
// The descriptor that makes a settings field remote: its remote name and the parser
// of the text values that a remote-configuration source gives for it.
#include <any>
#include <string>
#include <typeinfo>
#include <utility>

namespace Vesko::Core::RemoteConfigs::Attributes {

class RemoteField {
 public:
  static const char* FullTypeName() { return "Vesko.Core.RemoteConfigs.Attributes.RemoteField"; }

  virtual ~RemoteField() = default;

  const std::string& Name() const { return m_name; }

  // Converts stringValue into a value for the field (of ValueType()); false when the
  // text is not valid.
  virtual bool TryParse(const std::string& stringValue, std::any& convertedValue) const = 0;
  // The type of the values TryParse gives, which the field must have.
  virtual const std::type_info& ValueType() const = 0;

 protected:
  explicit RemoteField(std::string name) : m_name(std::move(name)) {}

 private:
  std::string m_name;
};

}  // namespace Vesko::Core::RemoteConfigs::Attributes
