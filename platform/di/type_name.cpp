/*
 * Turns the ABI's mangled type names into readable ones, falling back to the raw name when
 * demangling fails.
 */
#include "platform/di/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace di {

std::string DemangledName(std::type_index type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so the pointer releases it with free, not
  // delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string DemangledName(const std::type_info& type) { return DemangledName(std::type_index(type)); }

}  // namespace di
