/*
 * Turns recorded bindings into finished objects. A request flushes the queued injections, looks up
 * its contract and identifier in a lazily rebuilt index, and goes through Obtain, which applies
 * the scope, to Build, which runs the binding's source and notes the start-up and shutdown hooks.
 * Sources call back into the container for their own dependencies, so these methods re-enter one
 * another, and path_ records the nesting for cycle detection and error text. FinishInstalling
 * closes the binding phase; Dispose ends the container for good.
 */
#include "platform/di/container.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace di {

namespace detail {

std::shared_ptr<void> ResolveErased(Container& container, std::type_index contract, const std::string& contractName,
                                    const Request& request) {
  return container.ResolveRequest(contract, contractName, request);
}

std::vector<std::shared_ptr<void>> ResolveAllErased(Container& container, std::type_index contract,
                                                    const std::string& contractName, const Request& request) {
  return container.ResolveAllRequest(contract, contractName, request);
}

}  // namespace detail

namespace {
std::string IdText(const std::string& id) { return id.empty() ? std::string() : " with identifier \"" + id + "\""; }
}  // namespace

// Throws before the push, and a constructor that throws gets no destructor call, so path_ stays
// balanced. With 'A' and 'B' on the path, a second step for A matches at i = 0 and reports "'A' ->
// 'B' -> 'A'". A null key skips the search. The name is kept by address and must outlive the
// frame.
Container::Frame::Frame(Container& container, const void* key, const std::string& name) : container_(container) {
  auto& path = container_.path_;
  if (key)
    for (std::size_t i = 0; i < path.size(); ++i)
      if (path[i].key == key) {
        std::string chain;
        for (std::size_t j = i; j < path.size(); ++j) chain += "'" + *path[j].name + "' -> ";
        throw ResolveError("Dependency cycle: " + chain + "'" + name + "'");
      }
  path.push_back({key, &name});
}

Container::Frame::~Frame() { container_.path_.pop_back(); }

Container::Container() : self_(std::make_shared<Container*>(this)) {}

Container::~Container() { Dispose(); }

// The registered class only supplies a name for messages. The request is optional, so no binding
// gives an empty pointer, but several bindings still throw.
std::shared_ptr<void> Container::TryResolveType(std::type_index contract, const std::string& id) {
  const InjectableClass* type = Injectables::Find(contract);
  return ResolveRequest(contract, type ? type->name : DemangledName(contract), Request{id, true});
}

bool Container::HasBindingOf(std::type_index contract, const std::string& id) { return !Lookup(contract, id).empty(); }

// All bindings present are validated before the first non-lazy one is built, so a configuration
// error shows up ahead of that work. The start-up hooks wait until the non-lazy instances exist
// and are injected.
void Container::FinishInstalling() {
  EnsureLive();
  if (!installing_) throw BindingError("The container has already finished installing");
  FlushInjectQueue();
  // Indexes, because a non-lazy instance may still queue objects or resolve others.
  for (std::size_t i = 0; i < bindings_.size(); ++i) Validate(*bindings_[i]);
  for (std::size_t i = 0; i < bindings_.size(); ++i)
    if (bindings_[i]->nonLazy) Obtain(*bindings_[i]);
  FlushInjectQueue();
  // Cleared before the hooks run: an instance that a hook causes to be made is then initialized
  // directly by Build instead of joining a list that has already been taken.
  installing_ = false;
  const std::vector<detail::Instance> pending = std::move(pendingInitialize_);
  pendingInitialize_.clear();
  for (const auto& made : pending) made.initializable->Initialize();
}

// The flag is set first, so a nested call returns at once and a hook that requests something gets
// the disposed error. Resetting self_ makes container-made creators fail in Live from here on.
void Container::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  self_.reset();
  // The local list owns the disposable instances until the function returns, so they outlive their
  // hooks and the clearing below. The bindings stay in place because each name points into a
  // binding's source.
  const std::vector<Disposable> hooks = std::move(disposables_);
  disposables_.clear();
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
    try {
      it->hook->Dispose();
    } catch (const std::exception& e) {
      // One failing hook must not keep the others from running.
      engine::Log::Error("Dispose of '" + *it->name + "' failed: " + e.what());
    }
  }
  queue_.clear();
  pendingInitialize_.clear();
  injectedOnce_.clear();
  singles_.clear();
  for (auto& binding : bindings_) binding->cached = {};
}

// Each binding has its own allocation, so the reference returned here, which the binders keep as a
// pointer, survives growth of bindings_. The contracts are moved in before the phase check so that
// the error can name them.
detail::Binding& Container::AddBinding(std::vector<detail::ContractCast> contracts) {
  EnsureLive();
  auto binding = std::make_unique<detail::Binding>();
  binding->contracts = std::move(contracts);
  if (!installing_)
    throw BindingError("Binding of " + binding->ContractNames() + " made after the container finished installing");
  bindings_.push_back(std::move(binding));
  indexDirty_ = true;
  return *bindings_.back();
}

// The identifier is part of the key, so a request without one does not find a binding that has
// one. Entries follow binding order. The returned reference lasts only until the next rebuild.
const std::vector<Container::Entry>& Container::Lookup(std::type_index contract, const std::string& id) {
  if (indexDirty_) {
    index_.clear();
    for (const auto& binding : bindings_)
      for (std::size_t i = 0; i < binding->contracts.size(); ++i)
        index_[{binding->contracts[i].type, binding->id}].push_back({binding.get(), i});
    indexDirty_ = false;
  }
  static const std::vector<Entry> none;
  const auto it = index_.find({contract, id});
  return it == index_.end() ? none : it->second;
}

std::shared_ptr<void> Container::ResolveRequest(std::type_index contract, const std::string& name,
                                                const Request& request) {
  EnsureLive();
  FlushInjectQueue();
  // Copied, because building an instance can add bindings while installing, and a nested lookup
  // would then rebuild the index under a reference.
  const std::vector<Entry> entries = Lookup(contract, request.id);
  if (entries.empty()) {
    if (request.optional) return nullptr;
    throw ResolveError(MissingText(name, request.id));
  }
  if (entries.size() > 1)
    throw ResolveError("Found " + std::to_string(entries.size()) + " bindings for '" + name + "'" + IdText(request.id) +
                       " " + RequesterText() + "; expected exactly one");
  return Share(entries.front());
}

std::vector<std::shared_ptr<void>> Container::ResolveAllRequest(std::type_index contract, const std::string& name,
                                                                const Request& request) {
  EnsureLive();
  FlushInjectQueue();
  const std::vector<Entry> entries = Lookup(contract, request.id);
  if (entries.empty() && !request.optional) throw ResolveError(MissingText(name, request.id));
  std::vector<std::shared_ptr<void>> all;
  all.reserve(entries.size());
  for (const auto& entry : entries) all.push_back(Share(entry));
  return all;
}

// The result shares ownership with the instance but points at the contract's subobject, which can
// lie at another address than the object itself. Callers may therefore cast the void pointer
// straight back to the contract type, and only to that type.
std::shared_ptr<void> Container::Share(const Entry& entry) {
  const detail::Instance instance = Obtain(*entry.binding);
  return std::shared_ptr<void>(instance.owner, entry.binding->contracts[entry.contract].cast(instance.object));
}

detail::Instance Container::Obtain(detail::Binding& binding) {
  // Must come first: it creates the singles_ slot that the Single case reads with at().
  Validate(binding);
  switch (binding.scope) {
    case detail::Scope::Single: {
      // The reference survives nested builds, since inserting into a std::map moves no elements.
      // The slot's address is the cycle key, so two contracts bound to the same single class count
      // as one step and a cycle through either is caught.
      SingleSlot& slot = singles_.at(binding.source.type);
      if (!slot.instance.owner) slot.instance = Build(binding, &slot);
      return slot.instance;
    }
    case detail::Scope::Cached:
      if (!binding.cached.owner) binding.cached = Build(binding, &binding);
      return binding.cached;
    // Nothing is stored, but the binding still serves as cycle key, so a transient that needs
    // itself is reported instead of recursing without end.
    case detail::Scope::Transient:
      break;
  }
  return Build(binding, &binding);
}

// Hooks are noted only for cached and single instances the container made; transients and given
// instances are left to their holders. Outside installation Initialize runs before Obtain has
// stored the instance and with the frame still on the path, so a hook that requests its own
// binding gets the cycle error.
detail::Instance Container::Build(detail::Binding& binding, const void* key) {
  Frame frame(*this, key, binding.source.typeName);
  detail::Instance made = binding.source.make(*this);
  if (binding.source.MadeByContainer() && binding.scope != detail::Scope::Transient) {
    if (made.initializable) {
      if (installing_)
        pendingInitialize_.push_back(made);
      else
        made.initializable->Initialize();
    }
    // Dependencies built inside make() are listed before the object that needed them, so the
    // reverse walk in Dispose shuts the dependent object down first.
    if (made.disposable) disposables_.push_back({made.owner, made.disposable, &binding.source.typeName});
  }
  return made;
}

void Container::Validate(detail::Binding& binding) {
  if (binding.validated) return;
  if (binding.source.kind == detail::SourceKind::None)
    throw BindingError("Binding of " + binding.ContractNames() + " has no source to make its instance from");
  if (binding.nonLazy && binding.scope == detail::Scope::Transient)
    throw BindingError("Non-lazy binding of " + binding.ContractNames() + " needs AsSingle() or AsCached()");
  if (binding.scope == detail::Scope::Single) {
    // The first single binding of a class claims the slot and later ones must match its kind and
    // key. Two contracts bound with To<S>().AsSingle() both have kind Construct and a null key, so
    // they share one S; if one took S from a template copy, the kinds would differ and this
    // throws.
    const auto [slot, added] =
        singles_.try_emplace(binding.source.type, SingleSlot{{}, binding.source.kind, binding.source.key});
    if (!added && (slot->second.kind != binding.source.kind || slot->second.key != binding.source.key))
      throw BindingError("'" + binding.source.typeName + "' is bound as single from two different sources");
  }
  binding.validated = true;
}

// The entry leaves the queue and is marked before its injection, because injecting can resolve and
// so re-enter this loop. An object queued twice is injected once.
void Container::FlushInjectQueue() {
  while (!queue_.empty()) {
    QueuedInjection next = std::move(queue_.front());
    queue_.pop_front();
    if (!injectedOnce_.emplace(next.identity, next.owner).second) continue;
    next.inject(*this);
  }
}

void Container::EnsureLive() const {
  if (disposed_) throw ResolveError("The container has been disposed");
}

std::string Container::RequesterText() const {
  if (path_.empty()) return "requested from the container";
  return "required by '" + *path_.back().name + "'";
}

std::string Container::MissingText(const std::string& name, const std::string& id) const {
  std::string text = "No binding for '" + name + "'" + IdText(id) + " " + RequesterText();
  // With a single step the requester text already says it all. With two it reads: No binding for
  // 'IStore' required by 'Shop' (while building 'Game' -> 'Shop').
  if (path_.size() > 1) {
    text += " (while building ";
    for (std::size_t i = 0; i < path_.size(); ++i) text += (i ? " -> '" : "'") + *path_[i].name + "'";
    text += ")";
  }
  return text;
}

engine::Ref<engine::SceneObject> Container::CopyTemplate(const engine::Ref<engine::SceneObject>& templateObject,
                                                         const std::string& forName,
                                                         const std::function<void(engine::SceneObject&)>& prepare) {
  engine::SceneObject* original = templateObject.Get();
  if (!original) throw ResolveError("The template object of '" + forName + "' is missing or destroyed");
  engine::Transform* parent = templateParent_ ? &templateParent_->GetTransform() : nullptr;
  engine::World& world = engine::World::Get();
  // A copy of a prototype starts inactive so that its components already hold their
  // injected members when their creation callbacks run.
  const bool holdBack = !original->IsLive() && original->ActiveSelf();
  if (holdBack) original->SetActive(false);
  engine::Ref<engine::SceneObject> copy;
  try {
    copy = world.Instantiate(*original, parent);
  } catch (...) {
    if (holdBack) original->SetActive(true);
    throw;
  }
  // The original's active state is restored on success and on failure alike, so the template is
  // left as it was found.
  if (holdBack) original->SetActive(true);
  // If preparing fails, the half-prepared copy is destroyed rather than left in the scene.
  try {
    prepare(*copy);
  } catch (...) {
    world.DestroyImmediate(*copy);
    throw;
  }
  if (holdBack) copy->SetActive(true);
  return copy;
}

// The lock holds only the small cell with the container's address, not the container, so the
// result is for immediate use and must not be stored.
Container& Container::Live(const std::weak_ptr<Container*>& lifetime, const std::string& factoryName) {
  const std::shared_ptr<Container*> container = lifetime.lock();
  if (!container) throw std::logic_error("the container that made '" + factoryName + "' has ended");
  return **container;
}

detail::Source Container::ClassTemplateSource(const InjectableClass& type,
                                              engine::Ref<engine::SceneObject> templateObject) {
  detail::Source source;
  source.kind = detail::SourceKind::TemplateCopy;
  source.type = type.type;
  source.typeName = type.name;
  source.key = templateObject.Get();
  // The class is known only at run time, so the registered functions of type do the cast, the
  // injection and the hook lookup. The lambda keeps a reference to type, which must outlive the
  // source.
  source.make = [&type, templateObject](Container& container) {
    std::shared_ptr<engine::Component> taken;
    void* object = nullptr;
    container.CopyTemplate(templateObject, type.name, [&](engine::SceneObject& copy) {
      for (const auto& component : copy.GetComponentsInChildren<engine::Component>(true)) {
        const engine::Component* raw = component.Get();
        // Exact class match: a component of a subclass is passed over, since the registered casts
        // start from this very class.
        if (raw && std::type_index(typeid(*raw)) == type.type) {
          taken = component.Lock();
          break;
        }
      }
      if (!taken) throw ResolveError("Template '" + copy.Name() + "' has no component '" + type.name + "'");
      object = type.fromComponent(taken.get());
      type.inject(container, object);
    });
    return detail::Instance{taken, object, type.asInitializable(object), type.asDisposable(object)};
  };
  return source;
}

ScopeBinder ClassBinder::FromComponentOnNewCopy(engine::Ref<engine::SceneObject> templateObject) {
  // Catches an empty reference at binding time; CopyTemplate checks again on use, because the
  // object may be destroyed in between.
  if (!templateObject)
    throw BindingError("FromComponentOnNewCopy for " + binding_->ContractNames() + " got no template object");
  binding_->source = Container::ClassTemplateSource(*type_, std::move(templateObject));
  return *this;
}

}  // namespace di
