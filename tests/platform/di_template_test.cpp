/*
 * Tests bindings that obtain a component by copying a template object: the container copies the
 * object, injects the component before its creation callback, and resolves to the component on the
 * copy. The fixture builds a prototype outside every scene and keeps it in template_, which the
 * tests hand to the container. Other cases cover where copies are placed, binding by an object's
 * run-time class, and failures at binding or at resolving.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/transform.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "platform/di/container.h"
#include "support/engine_fixture.h"

namespace di_template_test {

struct Service {};

class IManager {
 public:
  virtual ~IManager() = default;
};
class ISpecial {
 public:
  virtual ~ISpecial() = default;
};

class Manager : public engine::Component, public IManager {
 public:
  using Contracts = di::ContractList<IManager>;
  static void DescribeInjection(di::InjectBuilder<Manager>& b) { b.Field(&Manager::m_service); }

  std::shared_ptr<Service> m_service;
  // Set inside OnCreate, because looking at m_service after Resolve could not tell whether it was
  // filled before or after the callback.
  bool m_hadServiceAtCreation = false;
  int m_creations = 0;

 protected:
  void OnCreate() override {
    ++m_creations;
    m_hadServiceAtCreation = m_service != nullptr;
  }
};

// This Contracts list hides the one in Manager and does not add to it, so IManager has to be
// repeated here to stay resolvable.
class SpecialManager : public Manager, public ISpecial {
 public:
  using Contracts = di::ContractList<IManager, ISpecial>;
};

// Registered below as an engine component but not with di::Injectables, so it can sit on an object
// yet cannot be bound by its run-time class.
class UnregisteredManager : public Manager {};

class DiTemplate : public testing_support::EngineTest {
 protected:
  // A template prototype made in code: outside every scene, like a loaded template.
  template <class C>
  engine::Ref<C> MakeTemplate(const std::string& name) {
    // Kept in the fixture because tests pass template_->Self() to the container after this
    // returns. A second call in one test would replace the first template.
    template_ = engine::World::Get().NewObject(name);
    return template_->AddComponent<C>();
  }

  std::shared_ptr<engine::SceneObject> template_;
};

TEST_F(DiTemplate, AComponentOnANewCopyIsInjectedBeforeItsCreationCallback) {
  const auto original = MakeTemplate<Manager>("ManagerTemplate");
  di::Container container;
  container.Bind<Service>().AsSingle();
  // One binding covers both Manager and IManager, and AsSingle makes them share a single copy.
  container.BindClassAndContracts<Manager>().FromComponentOnNewCopy(template_->Self()).AsSingle().NonLazy();
  container.FinishInstalling();

  const auto manager = container.Resolve<Manager>();
  // The interface pointer is cast back to Manager so that both sides have the same type and refer
  // to the same whole object.
  EXPECT_EQ(dynamic_cast<Manager*>(container.Resolve<IManager>().get()), manager.get());
  EXPECT_NE(manager.get(), original.Get());
  EXPECT_TRUE(manager->Owner().IsLive());
  EXPECT_TRUE(manager->Owner().ActiveSelf());
  EXPECT_EQ(manager->m_service, container.Resolve<Service>());
  EXPECT_TRUE(manager->m_hadServiceAtCreation);
  // The counter starts at 0 on the prototype, so 1 means the callback ran exactly once, on the
  // copy.
  EXPECT_EQ(manager->m_creations, 1);
  // The prototype itself is left as it was.
  EXPECT_FALSE(template_->IsLive());
  EXPECT_TRUE(template_->ActiveSelf());
  // The service must go to the copy alone; injecting the prototype would change what later copies
  // start from.
  EXPECT_EQ(original->m_service, nullptr);
}

TEST_F(DiTemplate, CopiesGoUnderTheTemplateParent) {
  MakeTemplate<Manager>("ManagerTemplate");
  const auto parent = engine::World::Get().CreateObject("Holder");
  di::Container container;
  container.SetTemplateParent(parent);
  container.Bind<Service>().AsSingle();
  container.Bind<Manager>().FromComponentOnNewCopy(template_->Self()).AsSingle();
  container.FinishInstalling();
  EXPECT_EQ(container.Resolve<Manager>()->GetTransform().Parent(), &parent->GetTransform());
}

TEST_F(DiTemplate, BindingByRunTimeClassTakesTheSubclassAndItsContracts) {
  // The reference is typed as the base on purpose of the lookup: only the object's run-time class
  // reveals SpecialManager and its two contracts.
  Manager& declared = *MakeTemplate<SpecialManager>("SpecialTemplate");
  di::Container container;
  container.Bind<Service>().AsSingle();
  container.BindClassAndContractsOf(declared).FromComponentOnNewCopy(template_->Self()).AsSingle().NonLazy();
  container.FinishInstalling();

  const auto special = container.Resolve<SpecialManager>();
  EXPECT_NE(special.get(), &declared);
  EXPECT_EQ(dynamic_cast<SpecialManager*>(container.Resolve<IManager>().get()), special.get());
  EXPECT_EQ(dynamic_cast<SpecialManager*>(container.Resolve<ISpecial>().get()), special.get());
  // Manager is just the type of the reference. It is neither the run-time class nor in its
  // contract list, so it gets no binding.
  EXPECT_FALSE(container.HasBinding<Manager>());
  EXPECT_TRUE(special->m_hadServiceAtCreation);  // the base's injection points
}

TEST_F(DiTemplate, AnUnregisteredRunTimeClassCannotBeBound) {
  Manager& declared = *MakeTemplate<UnregisteredManager>("Template");
  di::Container container;
  try {
    // The error comes from this call itself, before any installation is finished.
    container.BindClassAndContractsOf(declared);
    ADD_FAILURE() << "no error";
  } catch (const di::BindingError& e) {
    EXPECT_STREQ(e.what(),
                 "'di_template_test::UnregisteredManager' is not registered for injection "
                 "(di::Injectables::Ensure)");
  }
}

TEST_F(DiTemplate, ATemplateWithoutTheComponentLeavesNoCopyBehind) {
  template_ = engine::World::Get().NewObject("Empty");
  di::Container container;
  container.Bind<Manager>().FromComponentOnNewCopy(template_->Self()).AsSingle();
  // This passes because the binding is lazy: the missing component is noticed only when Resolve
  // makes a copy and searches it.
  container.FinishInstalling();
  try {
    container.Resolve<Manager>();
    ADD_FAILURE() << "no error";
  } catch (const di::ResolveError& e) {
    EXPECT_STREQ(e.what(), "Template 'Empty' has no component 'di_template_test::Manager'");
  }
  // The copy made for the search must be gone again. The prototype has the same name, but it is
  // outside every scene and so is not found.
  EXPECT_FALSE(engine::World::Get().Find("Empty"));
}

TEST_F(DiTemplate, AMissingTemplateFailsTheBinding) {
  di::Container container;
  try {
    // A null template is refused as soon as it is given, and the message lists both types named in
    // Bind.
    container.Bind<IManager, Manager>().To<Manager>().FromComponentOnNewCopy(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const di::BindingError& e) {
    EXPECT_STREQ(e.what(),
                 "FromComponentOnNewCopy for 'di_template_test::IManager', 'di_template_test::Manager' got no "
                 "template object");
  }
}

// The classes this file's tests name in data or reach by their run-time class.
void RegisterDiTemplateTypes() {
  engine::RegisterComponent<Manager>("DiTestManager");
  engine::RegisterComponent<SpecialManager>("DiTestSpecialManager");
  // Binding by run-time class needs this entry, since no type is named at the call. Manager is
  // bound by naming it in the code and works without one.
  di::Injectables::Ensure<SpecialManager>();
  engine::RegisterComponent<UnregisteredManager>("DiTestUnregisteredManager");
}

}  // namespace di_template_test
