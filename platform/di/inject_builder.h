#pragma once
// How a class names its injection points, once, in a public static function:
//
//   static void DescribeInjection(di::InjectBuilder<WaitersController>& b) {
//     b.Field(&WaitersController::m_autoStart).Optional().WithId(AUTO_START_WAITERS_ID);
//     b.Field(&WaitersController::m_waiters).Optional();   // every IWaiter binding, as one list
//     b.Property(&WaitersController::SetFactory);          // a setter
//     b.Method(&WaitersController::Init);                  // runs after every member
//   }
//
// A point's type says what it receives: std::shared_ptr<T> or engine::Ref<T> the one
// instance bound to contract T; std::vector<std::shared_ptr<T>> every binding of T;
// any other type a copy of the value bound as that type. A required point raises
// ResolveError when nothing is bound; an optional one keeps its value. Members and
// properties are filled in description order, then the methods run in theirs.
// Constructor<Args...>() names a constructor whose arguments the container supplies;
// a class without one is default-constructed. A subclass that describes nothing uses
// its base's description; one that describes its own adds the base's with Inherit<Base>().
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "platform/di/type_name.h"

namespace di {

class Container;

// What one injection point asks the container for.
struct Request {
  std::string id;
  bool optional = false;
};

// Settings of the point just described; they apply whenever it is filled.
class PointOptions {
 public:
  explicit PointOptions(std::shared_ptr<Request> request) : request_(std::move(request)) {}
  PointOptions& Optional() {
    request_->optional = true;
    return *this;
  }
  PointOptions& WithId(std::string id) {
    request_->id = std::move(id);
    return *this;
  }

 private:
  std::shared_ptr<Request> request_;
};

namespace detail {

// The instance bound to a contract, pointing at the contract; empty when the request
// is optional and nothing is bound. The container defines these.
std::shared_ptr<void> ResolveErased(Container& container, std::type_index contract, const std::string& contractName,
                                    const Request& request);
std::vector<std::shared_ptr<void>> ResolveAllErased(Container& container, std::type_index contract,
                                                    const std::string& contractName, const Request& request);

// Fills one point of type M; false when nothing is bound for an optional request.
template <class M>
struct Slot {
  static bool Fill(M& out, Container& container, const Request& request) {
    auto found = ResolveErased(container, typeid(M), CachedTypeName<M>(), request);
    if (!found) return false;
    out = *static_cast<M*>(found.get());
    return true;
  }
};

template <class U>
struct Slot<std::shared_ptr<U>> {
  static bool Fill(std::shared_ptr<U>& out, Container& container, const Request& request) {
    auto found = ResolveErased(container, typeid(U), CachedTypeName<U>(), request);
    if (!found) return false;
    out = std::static_pointer_cast<U>(found);
    return true;
  }
};

template <class U>
struct Slot<engine::Ref<U>> {
  static bool Fill(engine::Ref<U>& out, Container& container, const Request& request) {
    auto found = ResolveErased(container, typeid(U), CachedTypeName<U>(), request);
    if (!found) return false;
    out = engine::Ref<U>(std::static_pointer_cast<U>(found));
    return true;
  }
};

template <class U>
struct Slot<std::vector<std::shared_ptr<U>>> {
  static bool Fill(std::vector<std::shared_ptr<U>>& out, Container& container, const Request& request) {
    auto found = ResolveAllErased(container, typeid(U), CachedTypeName<U>(), request);
    if (found.empty()) return false;
    out.clear();
    for (auto& each : found) out.push_back(std::static_pointer_cast<U>(each));
    return true;
  }
};

// A required argument of an injection method or constructor.
template <class A>
A ResolveArgument(Container& container) {
  A value{};
  Slot<A>::Fill(value, container, Request{});
  return value;
}

}  // namespace detail

// The injection points of one class, built once from its description.
template <class T>
struct InjectionPlan {
  using Step = std::function<void(T&, Container&)>;
  std::vector<Step> members;
  std::vector<Step> methods;
  std::function<std::shared_ptr<T>(Container&)> construct;  // empty: default construction

  void Apply(T& object, Container& container) const {
    for (const auto& step : members) step(object, container);
    for (const auto& step : methods) step(object, container);
  }
  bool Empty() const { return members.empty() && methods.empty(); }
};

template <class T>
const InjectionPlan<T>& PlanOf();

template <class T>
class InjectBuilder {
 public:
  explicit InjectBuilder(InjectionPlan<T>& plan) : plan_(plan) {}

  template <class M, class Owner>
  requires std::is_base_of_v<Owner, T> PointOptions Field(M Owner::*member) {
    auto request = std::make_shared<Request>();
    plan_.members.push_back([member, request](T& object, Container& container) {
      detail::Slot<M>::Fill(object.*member, container, *request);
    });
    return PointOptions(request);
  }

  // A setter; an optional property left without a binding is not called.
  template <class A, class Owner>
  requires std::is_base_of_v<Owner, T> PointOptions Property(void (Owner::*setter)(A)) {
    using Value = std::remove_cvref_t<A>;
    auto request = std::make_shared<Request>();
    plan_.members.push_back([setter, request](T& object, Container& container) {
      Value value{};
      if (detail::Slot<Value>::Fill(value, container, *request)) (object.*setter)(std::move(value));
    });
    return PointOptions(request);
  }

  // An injection method; each argument is required.
  template <class Owner, class... As>
  requires std::is_base_of_v<Owner, T>
  void Method(void (Owner::*method)(As...)) {
    plan_.methods.push_back([method](T& object, Container& container) {
      // Braced initialisation resolves the arguments left to right.
      std::tuple<std::remove_cvref_t<As>...> arguments{detail::ResolveArgument<std::remove_cvref_t<As>>(container)...};
      std::apply([&object, method](auto&... values) { (object.*method)(std::move(values)...); }, arguments);
    });
  }

  template <class... As>
  void Constructor() {
    plan_.construct = [](Container& container) {
      std::tuple<std::remove_cvref_t<As>...> arguments{detail::ResolveArgument<std::remove_cvref_t<As>>(container)...};
      return std::apply([](auto&... values) { return std::make_shared<T>(std::move(values)...); }, arguments);
    };
  }

  // Adds the points of a base class.
  template <class Base>
  requires(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>) void Inherit() {
    const InjectionPlan<Base>& base = PlanOf<Base>();
    for (const auto& step : base.members)
      plan_.members.push_back([step](T& object, Container& container) { step(object, container); });
    for (const auto& step : base.methods)
      plan_.methods.push_back([step](T& object, Container& container) { step(object, container); });
  }

 private:
  InjectionPlan<T>& plan_;
};

namespace detail {

// The class whose DescribeInjection a class has (its own or an inherited one).
template <class F>
struct DescribingClass {};
template <class D>
struct DescribingClass<void (*)(InjectBuilder<D>&)> {
  using type = D;
};

template <class T>
concept DescribesInjection = requires {
  typename DescribingClass<decltype(&T::DescribeInjection)>::type;
};

}  // namespace detail

template <class T>
const InjectionPlan<T>& PlanOf() {
  static const InjectionPlan<T> plan = [] {
    InjectionPlan<T> built;
    if constexpr (detail::DescribesInjection<T>) {
      using Describer = typename detail::DescribingClass<decltype(&T::DescribeInjection)>::type;
      InjectBuilder<T> builder(built);
      if constexpr (std::is_same_v<Describer, T>)
        T::DescribeInjection(builder);
      else
        builder.template Inherit<Describer>();
    }
    return built;
  }();
  return plan;
}

}  // namespace di
