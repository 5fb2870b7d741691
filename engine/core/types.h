#pragma once
// The type registry: registered names of components and assets with their factories
// and field descriptions, so that data files can name them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/fields.h"

namespace engine {

class Component;
class Asset;

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  FieldList fields;
  std::function<std::shared_ptr<Component>()> createComponent;  // set for components
  std::function<std::shared_ptr<Asset>()> createAsset;          // set for assets
  std::function<void*(Component*)> componentToSelf;             // pointer fields expect
  std::function<void*(Asset*)> assetToSelf;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();
  // Throws std::logic_error when the name or the class is registered twice.
  void Add(TypeInfo info);
  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;

 private:
  std::map<std::string, std::shared_ptr<TypeInfo>> byName_;
  std::map<std::type_index, std::shared_ptr<TypeInfo>> byType_;
};

// Registers component class T under the name that data files use.
template <class T>
void RegisterComponent(const std::string& name) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  info.fields = DescribeFieldsOf<T>();
  info.createComponent = [] { return std::make_shared<T>(); };
  info.componentToSelf = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
  TypeRegistry::Instance().Add(std::move(info));
}

// Registers asset class T under the name that data files use.
template <class T>
void RegisterAsset(const std::string& name) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  info.fields = DescribeFieldsOf<T>();
  info.createAsset = [] { return std::make_shared<T>(); };
  info.assetToSelf = [](Asset* a) -> void* { return dynamic_cast<T*>(a); };
  TypeRegistry::Instance().Add(std::move(info));
}

}  // namespace engine
