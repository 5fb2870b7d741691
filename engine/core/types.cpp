/*
 * Keeps one process-wide table of registered types that can be looked up by name or by C++ class,
 * with both indexes sharing the same entry.
 */
#include "engine/core/types.h"

#include <stdexcept>

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(TypeInfo info) {
  if (byName_.count(info.name)) throw std::logic_error("type '" + info.name + "' is registered twice");
  if (byType_.count(info.type)) throw std::logic_error("class of '" + info.name + "' is registered twice");
  // Both checks run before either insert, so a rejected registration leaves the two maps in step.
  auto shared = std::make_shared<TypeInfo>(std::move(info));
  byName_[shared->name] = shared;
  byType_.emplace(shared->type, shared);
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second.get();
}

}  // namespace engine
