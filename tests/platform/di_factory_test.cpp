/*
 * Exercises factories that a di::Container binds and hands out: Create on a resolved factory
 * returns a new product with its fields injected. The products go from a plain class, through a
 * subclass chosen in the binding, to commands picked by a hand-written factory that wraps two
 * others. Bindings come first, then FinishInstalling, and only then Resolve. The last tests cover
 * a binding that can make nothing and a factory used without a living container.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/di/container.h"
#include "platform/di/factory.h"

namespace di_factory_test {

struct Clock {
  int now = 42;
};

class Product {
 public:
  // Greeting and Special have no description of their own, yet the tests expect m_clock to be
  // filled in both, so this one has to serve subclasses too.
  static void DescribeInjection(di::InjectBuilder<Product>& b) { b.Field(&Product::m_clock); }
  virtual ~Product() = default;
  std::shared_ptr<Clock> m_clock;

  class Factory : public di::Factory<Product> {};
};

class Greeting : public Product {
 public:
  explicit Greeting(std::string text) : _text(std::move(text)) {}
  const std::string _text;

  // The last template argument is the product and the ones before it are Create's parameters, so
  // Create("hello") passes its string to Greeting's constructor.
  class Factory : public di::Factory<std::string, Greeting> {};
};

TEST(DiFactory, EachCreateMakesANewInjectedProduct) {
  di::Container container;
  container.Bind<Clock>().AsSingle();
  container.BindFactory<Product::Factory>();
  container.BindFactory<Greeting::Factory>();
  container.FinishInstalling();

  auto factory = container.Resolve<Product::Factory>();
  // The factory itself is shared: a second Resolve gives the same object, while two Create calls
  // give two products.
  EXPECT_EQ(factory, container.Resolve<Product::Factory>());
  auto first = factory->Create();
  auto second = factory->Create();
  EXPECT_NE(first, second);
  // Clock is bound AsSingle, so this compares pointers: the product must hold the container's one
  // clock, not an equal copy.
  EXPECT_EQ(first->m_clock, container.Resolve<Clock>());

  auto greeting = container.Resolve<Greeting::Factory>()->Create("hello");
  EXPECT_EQ(greeting->_text, "hello");
  EXPECT_EQ(greeting->m_clock->now, 42);
}

TEST(DiFactory, ProductsMayBeOfASubclass) {
  struct Special : Product {};
  di::Container container;
  container.Bind<Clock>().AsSingle();
  // The id is part of the lookup, so Resolve below has to name it. To<Special> changes the class
  // that is made, while Create still returns a Product pointer.
  container.BindFactory<Product::Factory>().WithId("special").To<Special>();
  container.FinishInstalling();
  auto made = container.Resolve<Product::Factory>("special")->Create();
  EXPECT_NE(dynamic_cast<Special*>(made.get()), nullptr);
  EXPECT_NE(made->m_clock, nullptr);
}

// A factory whose Create goes to a custom factory the container builds.
enum class MacroCommandType { Sequence = 0, Parallel = 1 };

class MacroCommand {
 public:
  virtual ~MacroCommand() = default;
  virtual std::string Kind() const = 0;
};
class SequenceCommand : public MacroCommand {
 public:
  std::string Kind() const override { return "sequence"; }
  class Factory : public di::Factory<SequenceCommand> {};
};
class ParallelCommand : public MacroCommand {
 public:
  std::string Kind() const override { return "parallel"; }
  class Factory : public di::Factory<ParallelCommand> {};
};

class MacroCommandsFactory : public di::Factory<MacroCommandType, MacroCommand> {};

class CustomMacroCommandsFactory : public di::IFactory<MacroCommandType, MacroCommand> {
 public:
  // Static, so it keeps its count between tests; a test that reads it sets it to 0 first.
  static inline int built = 0;
  static void DescribeInjection(di::InjectBuilder<CustomMacroCommandsFactory>& b) {
    // These types must match the constructor's parameters in number and order, as the container
    // resolves one argument for each.
    b.Constructor<std::shared_ptr<SequenceCommand::Factory>, std::shared_ptr<ParallelCommand::Factory>>();
  }
  CustomMacroCommandsFactory(std::shared_ptr<SequenceCommand::Factory> sequence,
                             std::shared_ptr<ParallelCommand::Factory> parallel)
      : _sequenceCommandFactory(std::move(sequence)), _parallelCommandFactory(std::move(parallel)) {
    ++built;
  }
  std::shared_ptr<MacroCommand> Create(MacroCommandType type) override {
    switch (type) {
      case MacroCommandType::Sequence:
        return _sequenceCommandFactory->Create();
      case MacroCommandType::Parallel:
        return _parallelCommandFactory->Create();
    }
    // Reached only for a value outside the enumerators, such as the 7 cast in the test below; the
    // caller then gets null.
    return nullptr;
  }

 private:
  const std::shared_ptr<SequenceCommand::Factory> _sequenceCommandFactory;
  const std::shared_ptr<ParallelCommand::Factory> _parallelCommandFactory;
};

TEST(DiFactory, CreateIsRoutedToACustomFactoryBuiltOnce) {
  CustomMacroCommandsFactory::built = 0;
  di::Container container;
  container.BindFactory<MacroCommandsFactory>().FromFactory<CustomMacroCommandsFactory>();
  // The two factories the custom one takes are bound after it. That works because its arguments
  // are looked up later than this binding step.
  container.BindFactory<SequenceCommand::Factory>();
  container.BindFactory<ParallelCommand::Factory>();
  container.FinishInstalling();

  auto factory = container.Resolve<MacroCommandsFactory>();
  auto sequence = factory->Create(MacroCommandType::Sequence);
  EXPECT_EQ(sequence->Kind(), "sequence");
  EXPECT_NE(factory->Create(MacroCommandType::Sequence), sequence);
  EXPECT_EQ(factory->Create(MacroCommandType::Parallel)->Kind(), "parallel");
  EXPECT_EQ(factory->Create(static_cast<MacroCommandType>(7)), nullptr);
  // Four Create calls were made above, but they all went through one custom factory.
  EXPECT_EQ(CustomMacroCommandsFactory::built, 1);
}

TEST(DiFactory, AFactoryOfAnAbstractProductNeedsASource) {
  di::Container container;
  // MacroCommand is abstract and the binding names no subclass or custom factory, so there is
  // nothing to make. The error comes from FinishInstalling, before anyone calls Create.
  container.BindFactory<MacroCommandsFactory>();
  EXPECT_THROW(container.FinishInstalling(), di::BindingError);
}

TEST(DiFactory, AFactoryOutsideItsContainerRefusesToCreate) {
  Product::Factory loose;
  EXPECT_THROW(loose.Create(), std::logic_error);

  std::shared_ptr<Product::Factory> kept;
  {
    di::Container container;
    container.Bind<Clock>().AsSingle();
    container.BindFactory<Product::Factory>();
    container.FinishInstalling();
    // The shared pointer keeps the factory alive past the container's scope, so Create has to
    // notice that its container is gone and throw.
    kept = container.Resolve<Product::Factory>();
  }
  try {
    kept->Create();
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "the container that made 'di_factory_test::Product::Factory' has ended");
  }
}

}  // namespace di_factory_test
