#pragma once
// The classes that a "$type" may name, kept by the JSON object serialiser: each with
// its type name "Namespace.Class, Module", how to make, read and write one, and
// the declared classes (its bases) it may stand in for.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/core/fields.h"

namespace serial {

// The module that defines our classes: every layer is linked into the one program
// of this name, so it ends every "$type" of our code ("Vesko.Storage.Data, wingline").
inline constexpr const char* MODULE_NAME = "wingline";

struct ClassInfo {
  std::string typeName;
  std::type_index type = typeid(void);
  // A collection is written as a JSON array (under "$values" when typed).
  bool isCollection = false;
  // A new default object of this class; empty for abstract classes.
  std::function<std::shared_ptr<void>()> create;
  // Both take the object as a pointer to this very class.
  std::function<engine::Json(const void* object, engine::WriteContext& context)> write;
  std::function<void(void* object, const engine::Json& in, engine::ReadContext& context)> read;
  // By declared class: turns a pointer to a new object of this class into a pointer
  // to that base (the pointer that a std::shared_ptr<Base> holds).
  std::map<std::type_index, std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)>> upcasts;
};

class ClassRegistry {
 public:
  static ClassRegistry& Instance();
  // Throws std::logic_error when the type name or the class is registered already.
  void Add(std::shared_ptr<const ClassInfo> info);
  const ClassInfo* Find(const std::string& typeName) const;
  const ClassInfo* Find(std::type_index type) const;
  // Throws engine::FieldError, naming the class, when it is not registered.
  const ClassInfo& Require(std::type_index type) const;

 private:
  std::map<std::string, std::shared_ptr<const ClassInfo>> byName_;
  std::map<std::type_index, std::shared_ptr<const ClassInfo>> byType_;
};

// The compiler's name of a class, demangled, for messages ("Vesko::Storage::Data").
std::string DemangledName(std::type_index type);

}  // namespace serial
