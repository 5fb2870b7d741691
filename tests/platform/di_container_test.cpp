/*
 * Tests a dependency injection container through its life: bindings are declared, FinishInstalling
 * checks them and closes the list, and Resolve builds objects and fills their injection points.
 * The classes between the tests are the material, with a static DescribeInjection naming the
 * fields, setters, method or constructor arguments that the container has to supply. Failures come
 * in two kinds, BindingError for declarations and ResolveError for requests. Counted::made is
 * shared by the whole process, so a test that reads it sets it to zero first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/di/container.h"

namespace di_container_test {

class IA {
 public:
  virtual ~IA() = default;
  virtual int A() const = 0;
};
class IB {
 public:
  virtual ~IB() = default;
  virtual int B() const = 0;
};
class Both : public IA, public IB {
 public:
  int A() const override { return 1; }
  int B() const override { return 2; }
};

TEST(DiContainer, ScopesDecideWhoSharesAnInstance) {
  struct Case {
    const char* name;
    std::function<void(di::ScopeBinder)> scope;
    bool sharedAcrossContracts;
    bool sameOnRepeat;
  };
  const std::vector<Case> cases = {
      {"single", [](di::ScopeBinder b) { b.AsSingle(); }, true, true},
      {"cached", [](di::ScopeBinder b) { b.AsCached(); }, false, true},
      {"transient", [](di::ScopeBinder b) { b.AsTransient(); }, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    di::Container container;
    // Two separate bindings name the same class, which is where single and cached part: single
    // gives one Both for the class, cached one for each binding. Transient makes a new one at each
    // request, so even viaA and again differ.
    c.scope(container.Bind<IA>().To<Both>());
    c.scope(container.Bind<IB>().To<Both>());
    container.FinishInstalling();
    // Held, so that a freed instance's address cannot come back.
    const auto viaA = std::dynamic_pointer_cast<Both>(container.Resolve<IA>());
    const auto viaB = std::dynamic_pointer_cast<Both>(container.Resolve<IB>());
    const auto again = std::dynamic_pointer_cast<Both>(container.Resolve<IA>());
    ASSERT_NE(viaA, nullptr);
    EXPECT_EQ(viaA == viaB, c.sharedAcrossContracts);
    EXPECT_EQ(viaA == again, c.sameOnRepeat);
  }
}

TEST(DiContainer, OneBindingOfSeveralContractsSharesItsCachedInstance) {
  di::Container container;
  // One binding lists all three contracts, so one cached object answers for them. It stays alive
  // in the container, which is why raw pointers taken from temporary results can be compared.
  container.Bind<IA, IB, Both>().To<Both>().AsCached();
  container.FinishInstalling();
  Both* self = container.Resolve<Both>().get();
  EXPECT_EQ(dynamic_cast<Both*>(container.Resolve<IA>().get()), self);
  EXPECT_EQ(dynamic_cast<Both*>(container.Resolve<IB>().get()), self);
}

// Counts constructions of the struct and of types derived from it, since their constructors run
// this one.
struct Counted {
  static inline int made = 0;
  Counted() { ++made; }
};

TEST(DiContainer, NonLazyInstancesAreMadeWhenInstallingEnds) {
  struct Eager : Counted {};
  Counted::made = 0;
  di::Container container;
  // Only this binding is eager: the count goes from 0 to 1 as installing ends and stays there when
  // Counted is resolved. Eager is another class with its own single instance, made on first
  // request, which brings the count to 2.
  container.Bind<Counted>().AsSingle().NonLazy();
  container.Bind<Eager>().AsSingle();
  EXPECT_EQ(Counted::made, 0);
  container.FinishInstalling();
  EXPECT_EQ(Counted::made, 1);
  container.Resolve<Counted>();
  EXPECT_EQ(Counted::made, 1);
  container.Resolve<Eager>();
  EXPECT_EQ(Counted::made, 2);
}

class IWaiter {
 public:
  virtual ~IWaiter() = default;
  virtual int Number() const = 0;
};
class NumberWaiter : public IWaiter {
 public:
  // The default argument lets the container construct the class without help, and the number 0
  // then marks an instance it made itself.
  explicit NumberWaiter(int number = 0) : number_(number) {}
  int Number() const override { return number_; }

 private:
  int number_;
};

class Consumer {
 public:
  // Each point is optional, so a missing binding leaves the member alone instead of raising an
  // error. Two points also ask for an identifier and accept only a binding that carries it.
  static void DescribeInjection(di::InjectBuilder<Consumer>& b) {
    b.Field(&Consumer::m_autoStart).Optional().WithId("AutoStartWaiters");
    b.Field(&Consumer::m_waiters).Optional();
    b.Field(&Consumer::m_a).Optional();
    b.Property(&Consumer::SetLabel).Optional().WithId("label");
  }
  void SetLabel(std::string label) { m_label = std::move(label); }

  // Apart from the empty list, the defaults are values that a cleared member would not have, so a
  // point left alone can be told from one filled with false, null or an empty string.
  bool m_autoStart = true;
  std::vector<std::shared_ptr<IWaiter>> m_waiters;
  std::shared_ptr<IA> m_a = std::make_shared<Both>();
  std::string m_label = "unset";
};

TEST(DiContainer, OptionalPointsKeepTheirDefaultsWhenNothingIsBound) {
  di::Container container;
  // Without To the class is its own source, and without a scope the binding is transient.
  container.Bind<Consumer>();
  container.FinishInstalling();
  auto consumer = container.Resolve<Consumer>();
  EXPECT_TRUE(consumer->m_autoStart);
  EXPECT_TRUE(consumer->m_waiters.empty());
  EXPECT_NE(consumer->m_a, nullptr);
  EXPECT_EQ(consumer->m_label, "unset");
}

TEST(DiContainer, OptionalPointsTakeWhatIsBoundUnderTheirIdentifiers) {
  di::Container container;
  container.Bind<Consumer>();
  // The member starts as true and the binding without identifier also says true, so false can only
  // have come from this one.
  container.Bind<bool>().WithId("AutoStartWaiters").FromInstance(false);
  container.Bind<bool>().FromInstance(true);  // no identifier: not what the point asks for
  container.Bind<std::string>().WithId("label").FromInstance(std::string("set"));
  auto a = std::make_shared<Both>();
  container.Bind<IA>().FromInstance(a);
  container.FinishInstalling();
  auto consumer = container.Resolve<Consumer>();
  EXPECT_FALSE(consumer->m_autoStart);
  EXPECT_EQ(consumer->m_label, "set");
  EXPECT_EQ(consumer->m_a, a);
  EXPECT_FALSE(*container.Resolve<bool>("AutoStartWaiters"));
  EXPECT_TRUE(*container.Resolve<bool>());
}

TEST(DiContainer, SeveralBindingsOfOneContractArriveAsOneListInBindingOrder) {
  di::Container container;
  container.Bind<Consumer>();
  container.Bind<IWaiter>().FromInstance(std::make_shared<NumberWaiter>(1));
  // Default-constructed, so it contributes the 0 in the middle of 1, 0, 3. Collecting given
  // instances apart from built ones would change that order.
  container.Bind<IWaiter>().To<NumberWaiter>().AsCached();
  container.Bind<IWaiter>().FromInstance(std::make_shared<NumberWaiter>(3));
  container.Bind<IWaiter>().WithId("other").FromInstance(std::make_shared<NumberWaiter>(9));
  container.FinishInstalling();
  const auto consumer = container.Resolve<Consumer>();
  std::vector<int> numbers;
  for (const auto& waiter : consumer->m_waiters) numbers.push_back(waiter->Number());
  EXPECT_EQ(numbers, (std::vector<int>{1, 0, 3}));
  EXPECT_EQ(container.ResolveAll<IWaiter>().size(), 3u);
  EXPECT_EQ(container.ResolveAll<IWaiter>("other").size(), 1u);
  EXPECT_TRUE(container.ResolveAll<IB>().empty());
}

TEST(DiContainer, IdentifiersKeepBindingsOfOneContractApart) {
  di::Container container;
  container.Bind<IWaiter>().WithId("one").FromInstance(std::make_shared<NumberWaiter>(1));
  container.Bind<IWaiter>().WithId("two").FromInstance(std::make_shared<NumberWaiter>(2));
  container.FinishInstalling();
  EXPECT_EQ(container.Resolve<IWaiter>("one")->Number(), 1);
  EXPECT_EQ(container.Resolve<IWaiter>("two")->Number(), 2);
  // A request without an identifier does not fall back on named bindings, so this finds nothing,
  // not two candidates.
  EXPECT_EQ(container.TryResolve<IWaiter>(), nullptr);
  EXPECT_TRUE(container.HasBinding<IWaiter>("one"));
  EXPECT_FALSE(container.HasBinding<IWaiter>());
}

class Ordered {
 public:
  static void DescribeInjection(di::InjectBuilder<Ordered>& b) {
    b.Method(&Ordered::Init);  // described first, still runs after every member
    b.Field(&Ordered::m_a);
    b.Property(&Ordered::SetWaiter);
  }
  void SetWaiter(std::shared_ptr<IWaiter> waiter) {
    m_steps.push_back("property");
    m_waiter = std::move(waiter);
  }
  // Writes down what is already filled when it runs. A missing member or argument changes the
  // text, so the recorded steps alone show the order.
  void Init(std::shared_ptr<IB> b) {
    m_steps.push_back(std::string("method, members ") + (m_a && m_waiter ? "filled" : "missing") +
                      (b ? ", argument given" : ""));
  }

  std::shared_ptr<IA> m_a;
  std::shared_ptr<IWaiter> m_waiter;
  std::vector<std::string> m_steps;
};

TEST(DiContainer, TheInjectionMethodRunsOnceAfterEveryMember) {
  di::Container container;
  container.Bind<Ordered>().AsSingle();
  container.Bind<IA, IB>().To<Both>().AsSingle();
  container.Bind<IWaiter>().To<NumberWaiter>();
  container.FinishInstalling();
  // Exactly two entries are allowed, as a second call of Init would add a third. The field leaves
  // no entry of its own and shows only through the word filled.
  EXPECT_EQ(container.Resolve<Ordered>()->m_steps,
            (std::vector<std::string>{"property", "method, members filled, argument given"}));
}

class WithConstructor {
 public:
  static void DescribeInjection(di::InjectBuilder<WithConstructor>& b) {
    // The types must match a real constructor's parameters in order. There is no default
    // constructor and the members are const, so construction is the one chance to hand these
    // values over.
    b.Constructor<std::shared_ptr<IA>, std::vector<std::shared_ptr<IWaiter>>>();
  }
  WithConstructor(std::shared_ptr<IA> a, std::vector<std::shared_ptr<IWaiter>> waiters)
      : _a(std::move(a)), _waiters(std::move(waiters)) {}
  const std::shared_ptr<IA> _a;
  const std::vector<std::shared_ptr<IWaiter>> _waiters;
};

TEST(DiContainer, ADescribedConstructorReceivesItsArguments) {
  di::Container container;
  container.Bind<WithConstructor>();
  container.Bind<IA>().To<Both>().AsSingle();
  container.Bind<IWaiter>().To<NumberWaiter>();
  // The same binding twice is no conflict for a list: each contributes an element, hence the size
  // of 2.
  container.Bind<IWaiter>().To<NumberWaiter>();
  container.FinishInstalling();
  auto made = container.Resolve<WithConstructor>();
  EXPECT_EQ(made->_a, container.Resolve<IA>());
  EXPECT_EQ(made->_waiters.size(), 2u);
}

// ---- errors ----

class NeedsA {
 public:
  static void DescribeInjection(di::InjectBuilder<NeedsA>& b) { b.Field(&NeedsA::m_a); }
  std::shared_ptr<IA> m_a;
};
class NeedsNamedA {
 public:
  static void DescribeInjection(di::InjectBuilder<NeedsNamedA>& b) { b.Field(&NeedsNamedA::m_a).WithId("Ads"); }
  std::shared_ptr<IA> m_a;
};
// Adds a level above NeedsA, so the failure happens one step down and the message has to show the
// path to it.
class Outer {
 public:
  static void DescribeInjection(di::InjectBuilder<Outer>& b) { b.Field(&Outer::m_inner); }
  std::shared_ptr<NeedsA> m_inner;
};
class Named {
 public:
  static std::string FullTypeName() { return "Vesko.Core.Named"; }
  static void DescribeInjection(di::InjectBuilder<Named>& b) { b.Field(&Named::m_b); }
  std::shared_ptr<IB> m_b;
};
class CycleB;
class CycleA {
 public:
  static void DescribeInjection(di::InjectBuilder<CycleA>& b) { b.Field(&CycleA::m_b); }
  std::shared_ptr<CycleB> m_b;
};
class CycleB {
 public:
  static void DescribeInjection(di::InjectBuilder<CycleB>& b) { b.Field(&CycleB::m_a); }
  std::shared_ptr<CycleA> m_a;
};

TEST(DiContainer, RequestsThatCannotBeServedNameTheContractAndTheRequester) {
  struct Case {
    const char* name;
    std::function<void(di::Container&)> bind;
    std::function<void(di::Container&)> request;
    std::string message;
  };
  const std::string ns = "di_container_test::";
  // The message adds the building chain only when more than one object is under construction:
  // NeedsA alone gives just the requester, Outer over NeedsA lists both. With no requester it says
  // that the container was asked directly.
  const std::vector<Case> cases = {
      {"missing field", [](di::Container& c) { c.Bind<NeedsA>(); }, [](di::Container& c) { c.Resolve<NeedsA>(); },
       "No binding for '" + ns + "IA' required by '" + ns + "NeedsA'"},
      {"missing with identifier",
       [](di::Container& c) {
         c.Bind<NeedsNamedA>();
         c.Bind<IA>().To<Both>();  // no identifier, so not a match
       },
       [](di::Container& c) { c.Resolve<NeedsNamedA>(); },
       "No binding for '" + ns + "IA' with identifier \"Ads\" required by '" + ns + "NeedsNamedA'"},
      {"missing deeper down", [](di::Container& c) { c.Bind<Outer>(), c.Bind<NeedsA>(); },
       [](di::Container& c) { c.Resolve<Outer>(); },
       "No binding for '" + ns + "IA' required by '" + ns + "NeedsA' (while building '" + ns + "Outer' -> '" + ns +
           "NeedsA')"},
      {"own full name", [](di::Container& c) { c.Bind<Named>(); }, [](di::Container& c) { c.Resolve<Named>(); },
       "No binding for '" + ns + "IB' required by 'Vesko.Core.Named'"},
      {"direct request", [](di::Container&) {}, [](di::Container& c) { c.Resolve<IA>(); },
       "No binding for '" + ns + "IA' requested from the container"},
      {"ambiguous",
       [](di::Container& c) {
         // TryResolve returns null when nothing is bound, but two candidates still raise the
         // error.
         c.Bind<IA>().To<Both>();
         c.Bind<IA>().To<Both>();
       },
       [](di::Container& c) { c.TryResolve<IA>(); },
       "Found 2 bindings for '" + ns + "IA' requested from the container; expected exactly one"},
      {"required list", [](di::Container&) {},
       [](di::Container& c) {
         std::vector<std::shared_ptr<IA>> list;
         // Fills the slot directly with a default Request, which counts as required and has no
         // requester, so finding nothing throws. ResolveAll returns an empty list in the same
         // situation.
         di::detail::Slot<decltype(list)>::Fill(list, c, di::Request{});
       },
       "No binding for '" + ns + "IA' requested from the container"},
      {"cycle",
       [](di::Container& c) {
         // Neither can be finished first: building CycleA asks for CycleB, which asks for CycleA
         // while that is still being built. The message repeats the first class at the end to
         // close the loop.
         c.Bind<CycleA>().AsSingle();
         c.Bind<CycleB>().AsSingle();
       },
       [](di::Container& c) { c.Resolve<CycleA>(); },
       "Dependency cycle: '" + ns + "CycleA' -> '" + ns + "CycleB' -> '" + ns + "CycleA'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    di::Container container;
    c.bind(container);
    container.FinishInstalling();
    try {
      c.request(container);
      ADD_FAILURE() << "no error";
    } catch (const di::ResolveError& e) {
      // One side is a std::string, so the text is compared, not the pointers. An exception of
      // another type is not caught here and fails the test.
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(DiContainer, BindingsThatCannotWorkFailWhenInstallingEnds) {
  struct Case {
    const char* name;
    std::function<void(di::Container&)> bind;
    std::string message;
  };
  const std::string ns = "di_container_test::";
  const std::vector<Case> cases = {
      {"no source", [](di::Container& c) { c.Bind<IA>(); },
       "Binding of '" + ns + "IA' has no source to make its instance from"},
      {"single from two sources",
       [](di::Container& c) {
         c.Bind<IA>().To<Both>().AsSingle();
         // The class can have one single instance, but one binding constructs it and the other
         // brings a finished object, so the two sources contradict each other.
         c.Bind<IB>().FromInstance(std::make_shared<Both>()).AsSingle();
       },
       "'" + ns + "Both' is bound as single from two different sources"},
      {"non-lazy transient", [](di::Container& c) { c.Bind<IA, IB>().To<Both>().NonLazy(); },
       "Non-lazy binding of '" + ns + "IA', '" + ns + "IB' needs AsSingle() or AsCached()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    di::Container container;
    // Stays outside the try block: declaring these bindings must not throw, only the check at the
    // end of installing.
    c.bind(container);
    try {
      container.FinishInstalling();
      ADD_FAILURE() << "no error";
    } catch (const di::BindingError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(DiContainer, BindingsAreRefusedOnceInstallingHasEnded) {
  di::Container container;
  container.FinishInstalling();
  EXPECT_THROW(container.Bind<Both>(), di::BindingError);
  EXPECT_THROW(container.FinishInstalling(), di::BindingError);
}

TEST(DiContainer, AFailedBuildIsNeverHandedOut) {
  // Inherits NeedsA's description, so the missing IA makes injection fail after the Counted
  // constructor has already run. A second request must build and fail again, which brings the
  // count to 2.
  struct Half : NeedsA, Counted {};
  Counted::made = 0;
  di::Container container;
  container.Bind<NeedsA>().To<Half>().AsSingle();
  container.FinishInstalling();
  EXPECT_THROW(container.Resolve<NeedsA>(), di::ResolveError);
  EXPECT_THROW(container.Resolve<NeedsA>(), di::ResolveError);
  EXPECT_EQ(Counted::made, 2);  // built afresh each time, never kept half-injected
}

// ---- instances handed to the container ----

class Queued {
 public:
  static void DescribeInjection(di::InjectBuilder<Queued>& b) {
    b.Field(&Queued::m_a);
    b.Method(&Queued::Init);
  }
  void Init() { ++m_inits; }
  std::shared_ptr<IA> m_a;
  int m_inits = 0;
};

TEST(DiContainer, QueuedAndGivenInstancesAreInjectedOnceBeforeAnythingResolves) {
  di::Container container;
  auto queued = std::make_shared<Queued>();
  // The same object is given twice, as a bound instance and in the queue, yet Init must run once.
  // IA is bound after both, so injection has to wait until installing ends; the null check below
  // shows that nothing was filled early.
  container.Bind<Queued>().FromInstance(queued);
  container.QueueForInject(queued);
  container.Bind<IA>().To<Both>().AsSingle();
  EXPECT_EQ(queued->m_a, nullptr);
  container.FinishInstalling();
  EXPECT_EQ(queued->m_inits, 1);
  EXPECT_EQ(queued->m_a, container.Resolve<IA>());
  EXPECT_EQ(container.Resolve<Queued>(), queued);
  EXPECT_EQ(queued->m_inits, 1);
}

class Base {
 public:
  // The virtual destructor makes the class polymorphic, so typeid on a Base reference yields the
  // class of the real object.
  virtual ~Base() = default;
  static void DescribeInjection(di::InjectBuilder<Base>& b) { b.Field(&Base::m_a); }
  std::shared_ptr<IA> m_a;
};
class InheritsOnly : public Base {};
class Extends : public Base {
 public:
  static void DescribeInjection(di::InjectBuilder<Extends>& b) {
    // Needed because this DescribeInjection hides the one in Base; without the call m_a would stay
    // null. InheritsOnly declares none and so reaches Base's by ordinary name lookup.
    b.Inherit<Base>();
    b.Field(&Extends::m_b);
  }
  std::shared_ptr<IB> m_b;
};

TEST(DiContainer, InjectionFollowsTheRunTimeClass) {
  di::Container container;
  container.Bind<IA, IB>().To<Both>().AsSingle();
  container.FinishInstalling();

  Extends extends;
  container.Inject(static_cast<Base&>(extends));  // reached through its base, registered
  EXPECT_NE(extends.m_a, nullptr);
  EXPECT_NE(extends.m_b, nullptr);

  InheritsOnly inherits;
  container.Inject(inherits);  // describes nothing itself: the base's points
  EXPECT_NE(inherits.m_a, nullptr);
}

TEST(DiContainer, ResolvesByRunTimeType) {
  di::Container container;
  container.Bind<IA>().To<Both>().AsSingle();
  container.FinishInstalling();
  // Both has separate IA and IB parts. The pointer found by type must address the IA part, or the
  // cast back would yield a wrong address.
  const auto found = container.TryResolveType(typeid(IA));
  EXPECT_EQ(static_cast<IA*>(found.get()), container.Resolve<IA>().get());
  EXPECT_EQ(container.TryResolveType(typeid(IB)), nullptr);
}

// ---- start-up and shutdown hooks ----

using Journal = std::vector<std::string>;

class Hooked : public di::IInitializable, public di::IDisposable {
 public:
  // The hooks write through the injected journal, so they depend on injection being finished:
  // before it m_journal is null.
  static void DescribeInjection(di::InjectBuilder<Hooked>& b) { b.Field(&Hooked::m_journal); }
  void Initialize() override { m_journal->push_back(Name() + " initialize"); }
  void Dispose() override { m_journal->push_back(Name() + " dispose"); }
  virtual std::string Name() const = 0;
  std::shared_ptr<Journal> m_journal;
};
class EagerHooked : public Hooked {
 public:
  std::string Name() const override { return "eager"; }
};
class LazyHooked : public Hooked {
 public:
  std::string Name() const override { return "lazy"; }
};
class TransientHooked : public Hooked {
 public:
  std::string Name() const override { return "transient"; }
};

TEST(DiContainer, StartUpHooksFollowInjectionAndShutdownHooksRunInReverse) {
  auto journal = std::make_shared<Journal>();
  {
    di::Container container;
    container.Bind<Journal>().FromInstance(journal);
    container.Bind<EagerHooked>().AsSingle().NonLazy();
    container.Bind<LazyHooked>().AsCached();
    container.Bind<TransientHooked>();
    container.FinishInstalling();
    EXPECT_EQ(*journal, Journal{"eager initialize"});
    container.Resolve<LazyHooked>();
    container.Resolve<LazyHooked>();
    // Transient instances get no hooks: the journal is unchanged after this request, and no
    // dispose entry appears for it later.
    container.Resolve<TransientHooked>();
    EXPECT_EQ(*journal, (Journal{"eager initialize", "lazy initialize"}));
  }
  // Destroying the container triggers the dispose hooks, last initialised first. Lazy appears once
  // in each direction although it was resolved twice.
  EXPECT_EQ(*journal, (Journal{"eager initialize", "lazy initialize", "lazy dispose", "eager dispose"}));
}

TEST(DiContainer, StartUpHooksOfInstancesMadeWhileInstallingWaitForTheEnd) {
  auto journal = std::make_shared<Journal>();
  di::Container container;
  container.Bind<Journal>().FromInstance(journal);
  container.Bind<LazyHooked>().AsSingle();
  container.Resolve<LazyHooked>();  // an installer may resolve while installing
  EXPECT_TRUE(journal->empty());
  container.FinishInstalling();
  EXPECT_EQ(*journal, Journal{"lazy initialize"});
  container.Dispose();
  // After an explicit Dispose even a single instance made earlier is no longer handed out.
  EXPECT_THROW(container.Resolve<LazyHooked>(), di::ResolveError);
}

// The classes this file's tests name in data or reach by their run-time class.
void RegisterDiContainerTypes() { di::Injectables::Ensure<Extends>(); }

}  // namespace di_container_test
