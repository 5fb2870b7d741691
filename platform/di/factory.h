#pragma once
// Factories whose Create the container implements. A factory class derives from
// Factory<Product> (no argument) or Factory<Argument, Product> and is bound with
// Container::BindFactory<TheFactory>(); each Create makes a new product and injects
// it. IFactory is the interface a custom factory implements when Create is routed
// to it with FromFactory<Custom>().
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/di/type_name.h"

namespace di {

template <class... Ts>
class IFactory;

template <class T>
class IFactory<T> {
 public:
  virtual ~IFactory() = default;
  virtual std::shared_ptr<T> Create() = 0;
};

template <class A, class T>
class IFactory<A, T> {
 public:
  virtual ~IFactory() = default;
  virtual std::shared_ptr<T> Create(A argument) = 0;
};

namespace detail {
struct FactoryAccess;
}

template <class... Ts>
class Factory;

template <class T>
class Factory<T> : public IFactory<T> {
 public:
  using Product = T;
  using Interface = IFactory<T>;
  using Creator = std::function<std::shared_ptr<T>()>;
  static constexpr bool kTakesArgument = false;

  std::shared_ptr<T> Create() override {
    if (!create_) throw std::logic_error("factory of '" + CachedTypeName<T>() + "' was not made by a container");
    return create_();
  }

 private:
  friend struct detail::FactoryAccess;
  Creator create_;
};

template <class A, class T>
class Factory<A, T> : public IFactory<A, T> {
 public:
  using Argument = A;
  using Product = T;
  using Interface = IFactory<A, T>;
  using Creator = std::function<std::shared_ptr<T>(A)>;
  static constexpr bool kTakesArgument = true;

  std::shared_ptr<T> Create(A argument) override {
    if (!create_) throw std::logic_error("factory of '" + CachedTypeName<T>() + "' was not made by a container");
    return create_(std::move(argument));
  }

 private:
  friend struct detail::FactoryAccess;
  Creator create_;
};

namespace detail {

struct FactoryAccess {
  template <class Base>
  static void SetCreator(Base& factory, typename Base::Creator creator) {
    factory.create_ = std::move(creator);
  }
};

template <class... Ts>
Factory<Ts...>* FactoryBase(Factory<Ts...>*);  // only named in decltype

// The Factory<...> base of a factory class.
template <class TFactory>
using FactoryBaseOf = std::remove_pointer_t<decltype(FactoryBase(static_cast<TFactory*>(nullptr)))>;

}  // namespace detail
}  // namespace di
