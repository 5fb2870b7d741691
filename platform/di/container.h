/*
 * Gives typed access to a container whose core works on type indexes and void pointers. Bind and
 * its relatives record contracts, and the binders then store a Source whose make function calls
 * back into Construct, CopyTemplate and InjectMembers. Resolve passes the type index to the
 * untyped core and casts the answer back, which is valid because each contract carries a cast from
 * the concrete class. Objects made through Instantiate or a factory are injected too but belong to
 * the caller, and the container keeps no record of them. Bindings must be made before
 * FinishInstalling.
 */
#pragma once
// The dependency-injection container: contracts bound to the way their instances are
// obtained, scopes, non-lazy creation, container-made factories, and injection into
// the points that classes describe (inject_builder.h).
//
// A container installs first: installers make bindings. FinishInstalling() then
// injects the queued instances, makes the non-lazy instances and calls the start-up
// hooks of the instances made so far. Requests may come at any time; Dispose() (or
// the destructor) calls the shutdown hooks. An instance is handed out only once it
// is fully built: a dependency cycle is an error, never a half-injected object.
// Main thread only.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "platform/di/binders.h"
#include "platform/di/binding.h"
#include "platform/di/errors.h"
#include "platform/di/factory.h"
#include "platform/di/inject_builder.h"
#include "platform/di/injectables.h"
#include "platform/di/lifecycle.h"
#include "platform/di/type_name.h"

namespace di {

class Container {
 public:
  Container();
  ~Container();
  // Binders, frames and self_ hold this object's address, so it can be neither copied nor moved.
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  // ---- bindings, made while installing ----
  // Binds every listed contract to one binding; by default to the first contract's
  // class itself when that class can be made.
  template <class... Cs>
  Binder<Cs...> Bind();
  // T itself and the interfaces T lists in its Contracts (see injectables.h).
  template <class T>
  auto BindClassAndContracts();
  // The run-time class of component (which may be a subclass of T) and its contracts.
  template <class T>
  ClassBinder BindClassAndContractsOf(const T& component);
  // A factory class derived from Factory<...>, made once per binding.
  template <class TFactory>
  FactoryBinder<TFactory> BindFactory();

  // ---- injection ----
  // Injects the instance before the container next resolves anything (once).
  template <class T>
  void QueueForInject(std::shared_ptr<T> instance);
  // Fills the injection points of object's run-time class now.
  template <class T>
  void Inject(T& object);
  // A new T, constructed from the arguments (or its described constructor) and injected.
  template <class T, class... Args>
  std::shared_ptr<T> Instantiate(Args&&... arguments);

  // ---- resolution ----
  // The one instance bound to T; ResolveError when none or several are bound.
  template <class T>
  std::shared_ptr<T> Resolve(const std::string& id = {});
  // As Resolve, but empty when nothing is bound.
  template <class T>
  std::shared_ptr<T> TryResolve(const std::string& id = {});
  // Every binding of T, in binding order.
  template <class T>
  std::vector<std::shared_ptr<T>> ResolveAll(const std::string& id = {});
  // A contract named by its run-time type; points at an object of that type, or empty.
  std::shared_ptr<void> TryResolveType(std::type_index contract, const std::string& id = {});
  // Asking builds nothing. The answer is also true when several bindings match, a case in which
  // Resolve throws.
  template <class T>
  bool HasBinding(const std::string& id = {}) {
    return HasBindingOf(typeid(T), id);
  }
  bool HasBindingOf(std::type_index contract, const std::string& id = {});

  // ---- life ----
  void FinishInstalling();
  // Still true while the non-lazy instances are made; already false when the start-up hooks run.
  bool IsInstalling() const { return installing_; }
  // Calls the shutdown hooks in reverse creation order and releases the instances.
  void Dispose();
  // Template copies are made under this object (at the scene root when empty).
  void SetTemplateParent(engine::Ref<engine::SceneObject> parent) { templateParent_ = std::move(parent); }

 private:
  template <class...>
  friend class Binder;
  template <class>
  friend class ConcreteBinder;
  friend class ClassBinder;
  template <class>
  friend class FactoryBinder;
  friend std::shared_ptr<void> detail::ResolveErased(Container&, std::type_index, const std::string&, const Request&);
  friend std::vector<std::shared_ptr<void>> detail::ResolveAllErased(Container&, std::type_index, const std::string&,
                                                                     const Request&);

  // The index selects the entry in binding->contracts whose cast leads to the requested type. The
  // raw pointer stays valid because bindings are never removed.
  struct Entry {
    detail::Binding* binding;
    std::size_t contract;
  };
  // Shared by the single bindings of one class. Kind and key come from the binding validated
  // first, and the instance is empty until the first request.
  struct SingleSlot {
    detail::Instance instance;
    detail::SourceKind kind;
    const void* key;
  };
  // One object being built or injected; the chain names cycles and requesters.
  struct PathEntry {
    const void* key;  // null when the step cannot take part in a cycle
    // Borrowed from a binding's source, a registered class or the cached type names, and read when
    // an error text is built.
    const std::string* name;
  };
  struct QueuedInjection {
    // Address of the most derived object, so the same object queued through different base types
    // is recognised.
    const void* identity;
    std::shared_ptr<void> owner;
    std::function<void(Container&)> inject;
  };
  // The owner keeps the object, and with it the hook pointer, alive until Dispose has called it.
  struct Disposable {
    std::shared_ptr<void> owner;
    IDisposable* hook;
    const std::string* name;
  };
  // Scope guard for one step on path_. The destructor pops the last entry, so frames must end in
  // reverse order, as local variables do.
  class Frame {
   public:
    Frame(Container& container, const void* key, const std::string& name);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

   private:
    Container& container_;
  };

  detail::Binding& AddBinding(std::vector<detail::ContractCast> contracts);
  // Needed when an identifier changes, because it is part of the index key.
  void BindingsChanged() { indexDirty_ = true; }
  const std::vector<Entry>& Lookup(std::type_index contract, const std::string& id);
  std::shared_ptr<void> ResolveRequest(std::type_index contract, const std::string& name, const Request& request);
  std::vector<std::shared_ptr<void>> ResolveAllRequest(std::type_index contract, const std::string& name,
                                                       const Request& request);
  std::shared_ptr<void> Share(const Entry& entry);
  detail::Instance Obtain(detail::Binding& binding);
  detail::Instance Build(detail::Binding& binding, const void* key);
  void Validate(detail::Binding& binding);
  void FlushInjectQueue();
  void EnsureLive() const;
  std::string RequesterText() const;
  std::string MissingText(const std::string& name, const std::string& id) const;
  engine::Ref<engine::SceneObject> CopyTemplate(const engine::Ref<engine::SceneObject>& templateObject,
                                                const std::string& forName,
                                                const std::function<void(engine::SceneObject&)>& prepare);
  // Weak, so that a factory which outlives the container can tell that it has ended.
  std::weak_ptr<Container*> Lifetime() const { return self_; }
  // The container behind a factory, or std::logic_error once it has ended.
  static Container& Live(const std::weak_ptr<Container*>& lifetime, const std::string& factoryName);

  // Constructs only; the callers inject the members afterwards with InjectMembers.
  template <class T>
  std::shared_ptr<T> Construct();
  template <class T>
  void InjectMembers(T& object);
  template <class T>
  static const void* Identity(T& object);
  template <class T>
  static const std::string& RuntimeName(T& object);

  template <class C>
  static detail::Source ConstructSource();
  template <class U>
  static detail::Source InstanceSource(const std::shared_ptr<U>& instance);
  template <class C>
  static detail::Source TemplateSource(engine::Ref<engine::SceneObject> templateObject);
  static detail::Source ClassTemplateSource(const InjectableClass& type,
                                            engine::Ref<engine::SceneObject> templateObject);
  template <class TFactory>
  static detail::Source FactorySource(
      std::function<typename detail::FactoryBaseOf<TFactory>::Creator(Container&)> makeCreator);

  // Held by pointer so that addresses stay fixed: binders, index entries, cycle keys and
  // disposable names all refer into these objects.
  std::vector<std::unique_ptr<detail::Binding>> bindings_;
  std::map<std::pair<std::type_index, std::string>, std::vector<Entry>> index_;
  bool indexDirty_ = false;
  std::map<std::type_index, SingleSlot> singles_;
  // The steps now in progress, outermost first; empty when nothing is being built or injected.
  std::vector<PathEntry> path_;
  std::deque<QueuedInjection> queue_;
  std::map<const void*, std::shared_ptr<void>> injectedOnce_;  // kept alive so an address is never reused
  // Filled only while installing, in the order the instances were completed, and emptied by
  // FinishInstalling.
  std::vector<detail::Instance> pendingInitialize_;
  std::vector<Disposable> disposables_;
  engine::Ref<engine::SceneObject> templateParent_;
  // Its lifetime stands for the container's: Dispose resets it, and weak copies then expire.
  std::shared_ptr<Container*> self_;
  bool installing_ = true;
  bool disposed_ = false;
};

namespace detail {
// Unpacks the contract list into explicit arguments. T goes first, which makes it the class Bind
// builds by default.
template <class T, class... Cs>
Binder<T, Cs...> BindList(Container& container, ContractList<Cs...>) {
  return container.template Bind<T, Cs...>();
}
}  // namespace detail

// ---- container templates ----

template <class... Cs>
Binder<Cs...> Container::Bind() {
  static_assert(sizeof...(Cs) > 0, "Bind needs at least one contract");
  // The casts stay null until a source is chosen, since they depend on the concrete class;
  // CastFrom fills them in.
  detail::Binding& binding = AddBinding({detail::ContractCast{typeid(Cs), CachedTypeName<Cs>(), nullptr}...});
  Binder<Cs...> binder(*this, binding);
  using First = std::tuple_element_t<0, std::tuple<Cs...>>;
  // Bind<Storage, IStorage>() gets Storage as default source, provided Storage is concrete and
  // derives from IStorage. An abstract first contract or a plain value such as bool gets none, and
  // Validate rejects the binding unless a later step names a source.
  if constexpr (std::is_class_v<First> && !std::is_abstract_v<First> && (detail::kServes<Cs, First> && ...))
    binder.template To<First>();
  return binder;
}

template <class T>
auto Container::BindClassAndContracts() {
  return detail::BindList<T>(*this, typename detail::ContractsOf<T>::type{});
}

// Only the run-time class of the component is used; the component itself is not bound or kept. The
// contracts are copied from the registry with their casts, so the returned binder has only the
// source to set.
template <class T>
ClassBinder Container::BindClassAndContractsOf(const T& component) {
  static_assert(std::is_base_of_v<engine::Component, T>, "binding by run-time class takes a component");
  Injectables::Ensure<T>();
  const InjectableClass* type = Injectables::Find(typeid(component));
  if (!type)
    throw BindingError("'" + DemangledName(typeid(component)) +
                       "' is not registered for injection (di::Injectables::Ensure)");
  detail::Binding& binding = AddBinding(type->contracts);
  return ClassBinder(*this, binding, *type);
}

template <class TFactory>
FactoryBinder<TFactory> Container::BindFactory() {
  using Base = detail::FactoryBaseOf<TFactory>;
  using Product = typename Base::Product;
  detail::Binding& binding = AddBinding(
      {detail::ContractCast{typeid(TFactory), CachedTypeName<TFactory>(), &detail::UpCast<TFactory, TFactory>}});
  // Applies to the factory object, which is shared by its requesters; the default creators still
  // make a new product per call.
  binding.scope = detail::Scope::Cached;
  FactoryBinder<TFactory> binder(*this, binding);
  if constexpr (std::is_abstract_v<Product>) {
    // Left without a source until To<...>() or FromFactory<...>() names one.
  } else if constexpr (Base::kTakesArgument) {
    // A product that cannot be built from the argument alone gets no default source, so it needs
    // To or FromFactory.
    if constexpr (std::is_constructible_v<Product, typename Base::Argument>) binder.template To<Product>();
  } else {
    binder.template To<Product>();
  }
  return binder;
}

// The queued function holds the instance alive until it runs. Since the identity is checked on
// flushing, an object bound under several contracts by separate FromInstance calls is still
// injected once.
template <class T>
void Container::QueueForInject(std::shared_ptr<T> instance) {
  if (!instance) throw BindingError("QueueForInject got no instance of '" + CachedTypeName<T>() + "'");
  const void* identity = Identity(*instance);
  queue_.push_back({identity, instance, [instance](Container& container) { container.Inject(*instance); }});
}

// Neither reads nor marks the once-only record, so a second call fills the injection points again.
// The frame lets a dependency that leads back to this object through Inject be reported as a
// cycle.
template <class T>
void Container::Inject(T& object) {
  EnsureLive();
  Frame frame(*this, Identity(object), RuntimeName(object));
  InjectMembers(object);
}

// The frame has a null key because nesting is legitimate here: a product may make another of the
// same class while it is being built. The container does not store the object or call its start-up
// and shutdown hooks.
template <class T, class... Args>
std::shared_ptr<T> Container::Instantiate(Args&&... arguments) {
  EnsureLive();
  FlushInjectQueue();
  Frame frame(*this, nullptr, CachedTypeName<T>());
  std::shared_ptr<T> made;
  // Without arguments the described constructor can be used; with arguments they go straight to
  // T's own constructor.
  if constexpr (sizeof...(Args) == 0)
    made = Construct<T>();
  else
    made = std::make_shared<T>(std::forward<Args>(arguments)...);
  InjectMembers(*made);
  return made;
}

template <class T>
std::shared_ptr<T> Container::Resolve(const std::string& id) {
  return std::static_pointer_cast<T>(ResolveRequest(typeid(T), CachedTypeName<T>(), Request{id, false}));
}

// Only a missing binding gives an empty result; several bindings throw as in Resolve.
template <class T>
std::shared_ptr<T> Container::TryResolve(const std::string& id) {
  return std::static_pointer_cast<T>(ResolveRequest(typeid(T), CachedTypeName<T>(), Request{id, true}));
}

template <class T>
std::vector<std::shared_ptr<T>> Container::ResolveAll(const std::string& id) {
  std::vector<std::shared_ptr<T>> all;
  // Requested as optional, so no bindings means an empty list instead of an error.
  for (auto& each : ResolveAllRequest(typeid(T), CachedTypeName<T>(), Request{id, true}))
    all.push_back(std::static_pointer_cast<T>(each));
  return all;
}

// A described constructor takes precedence over the default one. The compile-time branch lets
// sources be written for classes without a default constructor, which then fail with BindingError
// only when an instance is needed and no constructor is described.
template <class T>
std::shared_ptr<T> Container::Construct() {
  const InjectionPlan<T>& plan = PlanOf<T>();
  if (plan.construct) return plan.construct(*this);
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    return std::make_shared<T>();
  else
    throw BindingError("'" + CachedTypeName<T>() + "' has no default constructor and describes no Constructor<...>()");
}

// When the object is really a subclass of T, the registered class's injector runs, so the
// subclass's own injection points are filled as well. An unregistered subclass falls through to
// T's plan and gets only what that describes.
template <class T>
void Container::InjectMembers(T& object) {
  if constexpr (std::is_polymorphic_v<T>) {
    if (typeid(object) != typeid(T)) {
      if (const InjectableClass* type = Injectables::Find(typeid(object))) {
        // The injector takes an untyped pointer to the run-time class, so it needs the address of
        // the most derived object, which may differ from that of its T part.
        type->inject(*this, dynamic_cast<void*>(&object));
        return;
      }
    }
  }
  Injectables::Ensure<T>();
  PlanOf<T>().Apply(object, *this);
}

// Gives one address per object whichever base it is seen through, as the once-only record and the
// cycle keys require. Without the cast, a second base at an offset would look like another object.
template <class T>
const void* Container::Identity(T& object) {
  if constexpr (std::is_polymorphic_v<T>)
    return dynamic_cast<const void*>(&object);
  else
    return &object;
}

template <class T>
const std::string& Container::RuntimeName(T& object) {
  if constexpr (std::is_polymorphic_v<T>) {
    if (typeid(object) != typeid(T))
      if (const InjectableClass* type = Injectables::Find(typeid(object))) return type->name;
  }
  return CachedTypeName<T>();
}

// The key stays null, so single bindings constructing the same class compare equal in Validate and
// share one instance.
template <class C>
detail::Source Container::ConstructSource() {
  detail::Source source;
  source.kind = detail::SourceKind::Construct;
  source.type = typeid(C);
  source.typeName = CachedTypeName<C>();
  source.make = [](Container& container) {
    std::shared_ptr<C> made = container.Construct<C>();
    container.InjectMembers(*made);
    return detail::MakeInstance(made);
  };
  return source;
}

template <class U>
detail::Source Container::InstanceSource(const std::shared_ptr<U>& instance) {
  detail::Source source;
  source.kind = detail::SourceKind::Instance;
  source.type = typeid(U);
  source.typeName = CachedTypeName<U>();
  source.key = Identity(*instance);
  // The hook pointers stay null: whoever made the instance also starts it up and shuts it down.
  // The key above lets two single bindings of the same object agree.
  source.make = [instance](Container&) { return detail::Instance{instance, instance.get()}; };
  return source;
}

template <class C>
detail::Source Container::TemplateSource(engine::Ref<engine::SceneObject> templateObject) {
  detail::Source source;
  source.kind = detail::SourceKind::TemplateCopy;
  source.type = typeid(C);
  source.typeName = CachedTypeName<C>();
  source.key = templateObject.Get();
  source.make = [templateObject](Container& container) {
    std::shared_ptr<C> taken;
    // The search and the injection run inside the callback, so a missing component or a failed
    // injection makes CopyTemplate destroy the copy, and a copy held inactive is activated only
    // once it is injected.
    container.CopyTemplate(templateObject, CachedTypeName<C>(), [&](engine::SceneObject& copy) {
      taken = copy.GetComponentInChildren<C>(true).Lock();
      if (!taken) throw ResolveError("Template '" + copy.Name() + "' has no component '" + CachedTypeName<C>() + "'");
      container.InjectMembers(*taken);
    });
    return detail::MakeInstance(taken);
  };
  return source;
}

template <class TFactory>
detail::Source Container::FactorySource(
    std::function<typename detail::FactoryBaseOf<TFactory>::Creator(Container&)> makeCreator) {
  using Base = detail::FactoryBaseOf<TFactory>;
  detail::Source source;
  source.kind = detail::SourceKind::Factory;
  source.type = typeid(TFactory);
  source.typeName = CachedTypeName<TFactory>();
  // The creator is installed last, after the factory's own members are injected, so Create is not
  // ready during construction or injection. makeCreator runs once per factory object, not per
  // product.
  source.make = [makeCreator](Container& container) {
    std::shared_ptr<TFactory> factory = container.Construct<TFactory>();
    container.InjectMembers(*factory);
    detail::FactoryAccess::SetCreator<Base>(*factory, makeCreator(container));
    return detail::MakeInstance(factory);
  };
  return source;
}

// ---- binder templates ----

template <class... Cs>
Binder<Cs...> Binder<Cs...>::WithId(std::string id) {
  binding_->id = std::move(id);
  container_->BindingsChanged();
  return *this;
}

template <class... Cs>
template <class Concrete>
void Binder<Cs...>::CastFrom() {
  static_assert((detail::kServes<Cs, Concrete> && ...), "the bound class must be or derive from every contract");
  // The comma fold runs left to right and Bind stored the contracts in the same order, so for
  // Bind<A, B> index 0 gets the cast to A and index 1 the cast to B. The casts must be set again
  // whenever the concrete class changes, as they start from its address.
  std::size_t index = 0;
  ((binding_->contracts[index++].cast = &detail::UpCast<Concrete, Cs>), ...);
}

// Replaces the casts and source that Bind may have set by default; identifier and scope are kept.
template <class... Cs>
template <class Concrete>
ConcreteBinder<Concrete> Binder<Cs...>::To() {
  static_assert(!std::is_abstract_v<Concrete>, "To<...>() needs a class that can be made");
  CastFrom<Concrete>();
  binding_->source = Container::ConstructSource<Concrete>();
  return ConcreteBinder<Concrete>(*container_, *binding_);
}

template <class... Cs>
template <class U>
ScopeBinder Binder<Cs...>::FromInstance(std::shared_ptr<U> instance) {
  if (!instance) throw BindingError("FromInstance for " + binding_->ContractNames() + " got no instance");
  CastFrom<U>();
  binding_->source = Container::InstanceSource(instance);
  // The same object is handed out each time, whichever scope is set, so Cached describes the
  // binding truthfully and also satisfies NonLazy.
  binding_->scope = detail::Scope::Cached;
  // Plain values such as a flag have no injection points and are not queued.
  if constexpr (std::is_class_v<U>) container_->QueueForInject(instance);
  return *this;
}

template <class... Cs>
ScopeBinder Binder<Cs...>::FromComponentOnNewCopy(engine::Ref<engine::SceneObject> templateObject) {
  // Going through To sets the casts to start from the first contract's class; the next step then
  // replaces only the source.
  return To<First>().FromComponentOnNewCopy(std::move(templateObject));
}

template <class Concrete>
ScopeBinder ConcreteBinder<Concrete>::FromComponentOnNewCopy(engine::Ref<engine::SceneObject> templateObject) {
  static_assert(std::is_base_of_v<engine::Component, Concrete>, "a template copy provides components only");
  if (!templateObject)
    throw BindingError("FromComponentOnNewCopy for " + binding_->ContractNames() + " got no template object");
  binding_->source = Container::TemplateSource<Concrete>(std::move(templateObject));
  return *this;
}

template <class TFactory>
FactoryBinder<TFactory> FactoryBinder<TFactory>::WithId(std::string id) {
  binding_->id = std::move(id);
  container_->BindingsChanged();
  return *this;
}

// The creator keeps a weak link and looks the container up on each call, so a factory used after
// the container has ended throws instead of touching a dead object. Each call goes through
// Instantiate, so the product is injected and new.
template <class TFactory>
template <class Concrete>
FactoryBinder<TFactory> FactoryBinder<TFactory>::To() {
  static_assert(detail::kServes<Product, Concrete>, "a factory makes its product or a subclass of it");
  binding_->source = Container::FactorySource<TFactory>([](Container& container) -> typename Base::Creator {
    std::weak_ptr<Container*> lifetime = container.Lifetime();
    if constexpr (Base::kTakesArgument)
      return [lifetime](typename Base::Argument argument) -> std::shared_ptr<Product> {
        return Container::Live(lifetime, CachedTypeName<TFactory>())
            .template Instantiate<Concrete>(std::move(argument));
      };
    else
      return [lifetime]() -> std::shared_ptr<Product> {
        return Container::Live(lifetime, CachedTypeName<TFactory>()).template Instantiate<Concrete>();
      };
  });
  return *this;
}

template <class TFactory>
template <class Custom>
FactoryBinder<TFactory> FactoryBinder<TFactory>::FromFactory() {
  using Interface = typename Base::Interface;
  static_assert(std::is_base_of_v<Interface, Custom>, "a custom factory implements the factory's IFactory");
  binding_->source = Container::FactorySource<TFactory>([](Container& container) -> typename Base::Creator {
    // Made once per factory object and then shared by its creator calls. The creator holds the
    // custom factory itself, not the container, so there is no lifetime check on this path. Coming
    // from Instantiate, the custom factory is injected but its hooks are not called by the
    // container.
    std::shared_ptr<Interface> custom = container.Instantiate<Custom>();
    if constexpr (Base::kTakesArgument)
      return [custom](typename Base::Argument argument) { return custom->Create(std::move(argument)); };
    else
      return [custom]() { return custom->Create(); };
  });
  return *this;
}

}  // namespace di
