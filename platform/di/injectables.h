#pragma once
// The table of classes that the container reaches by their run-time class: objects
// handed over through a base pointer (queued assets, installers) and template
// components bound by their run-time class. A class the container meets by its own
// type joins the table on the way; a class met only through a base pointer joins it
// from its layer's registration function with Injectables::Ensure<Class>().
//
// A class may name the interfaces it is bound under when bound with its contracts:
//   using Contracts = di::ContractList<IAds, di::IInitializable>;
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "platform/di/inject_builder.h"
#include "platform/di/lifecycle.h"
#include "platform/di/type_name.h"

namespace di {

template <class... Cs>
struct ContractList {};

namespace detail {

using Cast = void* (*)(void*);

template <class From, class To>
void* UpCast(void* object) {
  return static_cast<To*>(static_cast<From*>(object));
}

// The object as one of the hook interfaces, or nullptr when it implements none.
template <class Hook, class T>
Hook* AsHook(void* object) {
  if constexpr (std::is_base_of_v<Hook, T>)
    return static_cast<T*>(object);
  else if constexpr (std::is_polymorphic_v<T>)
    return dynamic_cast<Hook*>(static_cast<T*>(object));
  else
    return nullptr;
}

// One contract of a binding: its type and how to reach it from the bound object.
struct ContractCast {
  std::type_index type;
  std::string name;
  Cast cast;
};

template <class T>
struct ContractsOf {
  using type = ContractList<>;
};
template <class T>
requires requires { typename T::Contracts; }
struct ContractsOf<T> {
  using type = typename T::Contracts;
};

template <class T, class... Cs>
std::vector<ContractCast> ContractCastsOf(ContractList<Cs...>) {
  return {ContractCast{typeid(T), CachedTypeName<T>(), &UpCast<T, T>},
          ContractCast{typeid(Cs), CachedTypeName<Cs>(), &UpCast<T, Cs>}...};
}

}  // namespace detail

struct InjectableClass {
  std::type_index type = typeid(void);
  std::string name;
  void (*inject)(Container&, void* object) = nullptr;
  std::vector<detail::ContractCast> contracts;           // the class itself, then its Contracts
  void* (*fromComponent)(engine::Component*) = nullptr;  // set for components
  IInitializable* (*asInitializable)(void*) = nullptr;
  IDisposable* (*asDisposable)(void*) = nullptr;
};

class Injectables {
 public:
  static const InjectableClass* Find(std::type_index type);

  template <class T>
  static const InjectableClass& Ensure() {
    static const InjectableClass& entry = Add(Describe<T>());
    return entry;
  }

 private:
  static const InjectableClass& Add(InjectableClass entry);

  template <class T>
  static InjectableClass Describe() {
    InjectableClass entry;
    entry.type = typeid(T);
    entry.name = CachedTypeName<T>();
    entry.inject = [](Container& container, void* object) { PlanOf<T>().Apply(*static_cast<T*>(object), container); };
    entry.contracts = detail::ContractCastsOf<T>(typename detail::ContractsOf<T>::type{});
    if constexpr (std::is_base_of_v<engine::Component, T>)
      entry.fromComponent = [](engine::Component* component) -> void* { return dynamic_cast<T*>(component); };
    entry.asInitializable = &detail::AsHook<IInitializable, T>;
    entry.asDisposable = &detail::AsHook<IDisposable, T>;
    return entry;
  }
};

}  // namespace di
