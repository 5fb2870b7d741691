#pragma once
// The container's record of one binding: its contracts, identifier, scope and the
// source its instance comes from. Built by the binders, read by the container.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/di/injectables.h"
#include "platform/di/lifecycle.h"

namespace di {

class Container;

namespace detail {

// An object a source produced, with the hooks it implements.
struct Instance {
  std::shared_ptr<void> owner;
  void* object = nullptr;  // as the source's class, where the contract casts start
  IInitializable* initializable = nullptr;
  IDisposable* disposable = nullptr;
};

template <class T>
Instance MakeInstance(const std::shared_ptr<T>& object) {
  return Instance{object, object.get(), AsHook<IInitializable, T>(object.get()), AsHook<IDisposable, T>(object.get())};
}

enum class Scope { Transient, Cached, Single };
enum class SourceKind { None, Construct, Instance, TemplateCopy, Factory };

struct Source {
  SourceKind kind = SourceKind::None;
  std::type_index type = typeid(void);  // the class the contract casts start from
  std::string typeName;
  const void* key = nullptr;  // the template object or instance; tells single sources apart
  // Makes and injects the object, or hands out the given instance.
  std::function<Instance(Container&)> make;

  bool MadeByContainer() const { return kind != SourceKind::None && kind != SourceKind::Instance; }
};

struct Binding {
  std::vector<ContractCast> contracts;
  std::string id;
  Scope scope = Scope::Transient;
  bool nonLazy = false;
  Source source;
  Instance cached;
  bool validated = false;

  // "'IAds', 'VeskoAdsSimulator'" for messages.
  std::string ContractNames() const {
    std::string names;
    for (const auto& contract : contracts) names += (names.empty() ? "'" : ", '") + contract.name + "'";
    return names;
  }
};

}  // namespace detail
}  // namespace di
