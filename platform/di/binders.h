#pragma once
// The fluent steps of a binding, as returned by Container::Bind and its relatives:
//
//   container.Bind<IStorage>().To<Storage>().AsSingle();
//   container.Bind<bool>().WithId("AutoStartWaiters").FromInstance(false);
//   container.BindClassAndContracts<Manager>().FromComponentOnNewCopy(templ).AsSingle().NonLazy();
//   container.BindFactory<MacroCommandsFactory>().FromFactory<CustomMacroCommandsFactory>();
//
// Without a scope a binding makes a new instance per request. The member templates
// are defined at the end of container.h.
#include <concepts>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "platform/di/binding.h"
#include "platform/di/factory.h"

namespace di {

class Container;

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class Contract, class Concrete>
inline constexpr bool kServes = std::is_same_v<Contract, Concrete> || std::is_base_of_v<Contract, Concrete>;
}  // namespace detail

class ScopeBinder {
 public:
  ScopeBinder(Container& container, detail::Binding& binding) : container_(&container), binding_(&binding) {}

  // One instance of the concrete class for the whole container, whatever contracts
  // it is bound under.
  ScopeBinder AsSingle() { return WithScope(detail::Scope::Single); }
  // One instance for this binding.
  ScopeBinder AsCached() { return WithScope(detail::Scope::Cached); }
  // A new instance per request (the default).
  ScopeBinder AsTransient() { return WithScope(detail::Scope::Transient); }
  // Made as soon as the container has finished installing; needs AsSingle or AsCached.
  ScopeBinder NonLazy() {
    binding_->nonLazy = true;
    return *this;
  }

 protected:
  ScopeBinder WithScope(detail::Scope scope) {
    binding_->scope = scope;
    return *this;
  }

  Container* container_;
  detail::Binding* binding_;
};

// After To<Concrete>(): where the concrete instance comes from.
template <class Concrete>
class ConcreteBinder : public ScopeBinder {
 public:
  using ScopeBinder::ScopeBinder;
  // The Concrete component on a new copy of the template object (searched with its children).
  ScopeBinder FromComponentOnNewCopy(engine::Ref<engine::SceneObject> templateObject);
};

template <class... Cs>
class Binder : public ScopeBinder {
  using First = std::tuple_element_t<0, std::tuple<Cs...>>;

 public:
  using ScopeBinder::ScopeBinder;

  Binder WithId(std::string id);
  // Instances of Concrete, made and injected by the container.
  template <class Concrete>
  ConcreteBinder<Concrete> To();
  // The given object; it is injected before the container resolves anything.
  template <class U>
  ScopeBinder FromInstance(std::shared_ptr<U> instance);
  // A copy of a value, for bindings of plain values such as a flag.
  template <class V>
  requires(sizeof...(Cs) == 1 && !detail::IsSharedPtr<std::remove_cvref_t<V>>::value &&
           std::convertible_to<V, First>) ScopeBinder FromInstance(V&& value) {
    return FromInstance(std::make_shared<First>(std::forward<V>(value)));
  }
  // The first contract's class, as a component on a new copy of the template object.
  ScopeBinder FromComponentOnNewCopy(engine::Ref<engine::SceneObject> templateObject);

 private:
  template <class Concrete>
  void CastFrom();
};

// A binding under the run-time class of an object and the contracts it registered.
class ClassBinder : public ScopeBinder {
 public:
  ClassBinder(Container& container, detail::Binding& binding, const InjectableClass& type)
      : ScopeBinder(container, binding), type_(&type) {}
  // The component of that class on a new copy of the template object.
  ScopeBinder FromComponentOnNewCopy(engine::Ref<engine::SceneObject> templateObject);

 private:
  const InjectableClass* type_;
};

template <class TFactory>
class FactoryBinder {
  using Base = detail::FactoryBaseOf<TFactory>;
  using Product = typename Base::Product;

 public:
  FactoryBinder(Container& container, detail::Binding& binding) : container_(&container), binding_(&binding) {}

  FactoryBinder WithId(std::string id);
  // Products of the subclass Concrete instead of Product.
  template <class Concrete>
  FactoryBinder To();
  // Create goes to a Custom factory that the container builds and injects once.
  template <class Custom>
  FactoryBinder FromFactory();

 private:
  Container* container_;
  detail::Binding* binding_;
};

}  // namespace di
