#pragma once
// The remote fields of one settings object, as its class and its base classes
// describe them: each field's descriptor, its JSON text and how to assign it.
#include <any>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/remote_configs/number_format.h"
#include "framework/remote_configs/remote_field.h"
#include "platform/serial/json_serializer.h"

namespace Vesko::Core::RemoteConfigs {

class RemoteFieldList {
 public:
  struct Entry {
    std::shared_ptr<const Attributes::RemoteField> descriptor;
    std::string fieldName;
    // The field's current value as compact JSON with the serialiser's default settings;
    // a float that is not finite, which JSON has no number for, as the invariant
    // culture's symbol ("NaN", "Infinity", "-Infinity"), which the float descriptor
    // reads back. (As JSON null it would silently read back as no value.)
    std::function<std::string()> jsonText;
    // Stores a value that the descriptor converted.
    std::function<void(const std::any&)> assign;
  };

  // Adds field (a member of the object being described, named fieldName) under the
  // descriptor. std::logic_error when the descriptor's values are not of the field's type.
  template <class M>
  RemoteFieldList& Add(std::string fieldName, M& field, std::shared_ptr<const Attributes::RemoteField> descriptor) {
    if (!descriptor) throw std::logic_error("remote field '" + fieldName + "' has no descriptor");
    if (descriptor->ValueType() != typeid(M))
      throw std::logic_error("remote field '" + descriptor->Name() + "' gives values of another type than member '" +
                             fieldName + "' holds");
    M* target = &field;
    m_entries.push_back({std::move(descriptor), std::move(fieldName), [target] { return ValueText(*target); },
                         [target](const std::any& value) { *target = std::any_cast<const M&>(value); }});
    return *this;
  }

  const std::vector<Entry>& Entries() const { return m_entries; }

 private:
  template <class M>
  static std::string ValueText(const M& value) {
    if constexpr (std::is_floating_point_v<M>) {
      if (!std::isfinite(value)) return NumberFormat::Invariant().SymbolOf(static_cast<float>(value));
    }
    return serial::JsonSerializer().Serialize(value);
  }

  std::vector<Entry> m_entries;
};

}  // namespace Vesko::Core::RemoteConfigs
