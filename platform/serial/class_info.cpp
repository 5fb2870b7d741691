/*
 * Keeps one registry for the whole program, searched by type name when a "$type" is read and by
 * C++ type when the class of an object is needed. Add puts the same shared entry into both maps,
 * so the two lookups agree.
 */
#include "platform/serial/class_info.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

namespace serial {

ClassRegistry& ClassRegistry::Instance() {
  static ClassRegistry registry;
  return registry;
}

void ClassRegistry::Add(std::shared_ptr<const ClassInfo> info) {
  // Both checks come before either insertion, so a refused class leaves both maps as they were.
  if (byName_.contains(info->typeName))
    throw std::logic_error("serialised class '" + info->typeName + "' is registered twice");
  if (byType_.contains(info->type))
    throw std::logic_error("class " + DemangledName(info->type) + " is registered twice for serialisation");
  byName_.emplace(info->typeName, info);
  // The pointer is moved only here, since the insertion above still needs it.
  byType_.emplace(info->type, std::move(info));
}

const ClassInfo* ClassRegistry::Find(const std::string& typeName) const {
  const auto it = byName_.find(typeName);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::Find(std::type_index type) const {
  const auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second.get();
}

const ClassInfo& ClassRegistry::Require(std::type_index type) const {
  if (const ClassInfo* info = Find(type)) return *info;
  throw engine::FieldError("class " + DemangledName(type) + " is not registered for serialisation");
}

std::string DemangledName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // __cxa_demangle allocates its result with malloc, so it is freed once copied; free accepts the
  // null pointer left by a failure.
  std::free(demangled);
  return name;
}

}  // namespace serial
