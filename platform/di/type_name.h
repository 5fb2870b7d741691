#pragma once
// Readable class names for the container's messages: a class's own FullTypeName()
// when it offers one, else the compiler's name, demangled.
#include <concepts>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace di {

// The demangled name of a run-time type ("Vesko::Core::IAds").
std::string DemangledName(const std::type_info& type);
std::string DemangledName(std::type_index type);
// The demangled name with dots between the scopes ("Vesko.Core.IAds"), the text form
// the framework gives its classes in log lines and storage keys.
std::string DottedName(const std::type_info& type);

template <class T>
concept HasFullTypeName = requires {
  { T::FullTypeName() } -> std::convertible_to<std::string>;
};

template <class T>
std::string TypeName() {
  if constexpr (HasFullTypeName<T>)
    return std::string(T::FullTypeName());
  else
    return DemangledName(typeid(T));
}

// TypeName<T>() worked out once per class.
template <class T>
const std::string& CachedTypeName() {
  static const std::string name = TypeName<T>();
  return name;
}

}  // namespace di
