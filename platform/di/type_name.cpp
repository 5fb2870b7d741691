/*
 * Gets readable class names from the C++ ABI's demangler; the dotted form rewrites the demangled
 * text.
 */
#include "platform/di/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace di {

std::string DemangledName(std::type_index type) {
  int status = 0;
  // The demangler allocates its result with malloc and leaves it to the caller, hence free as the
  // deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  // If demangling fails, the raw type name is returned.
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string DemangledName(const std::type_info& type) { return DemangledName(std::type_index(type)); }

std::string DottedName(const std::type_info& type) {
  const std::string name = DemangledName(type);
  std::string dotted;
  dotted.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Both colons become one dot, so A::B gives A.B; a lone colon is copied.
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

}  // namespace di
