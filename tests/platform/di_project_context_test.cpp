/*
 * Checks how di::ProjectContext composes its container: which installers run, in which order, and
 * what remains after a reset or a failure. The installers and the service write a line to one
 * shared journal as each step reaches them, and tests compare the whole journal with the expected
 * sequence. Handlers subscribed before the first Instance call supply the installers, since that
 * call does the composing. Both context and journal outlive a test, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "platform/di/installer.h"
#include "platform/di/project_context.h"
#include "support/engine_fixture.h"

namespace di_project_context_test {

using Journal = std::vector<std::string>;

// The static local is made on first use and shared by every class here, so entries from different
// installers land in one sequence.
Journal& TheJournal() {
  static Journal journal;
  return journal;
}

class EagerService : public di::IInitializable {
 public:
  // The constructor and Initialize write separate lines, so the journal shows that the object is
  // made before its start-up hook runs.
  EagerService() { TheJournal().push_back("non-lazy made"); }
  void Initialize() override { TheJournal().push_back("start-up hook"); }
};

class GreetingInstaller : public di::CodeInstaller<GreetingInstaller> {
 public:
  void InstallBindings(di::Container& container) override {
    TheJournal().push_back("normal 1");
    container.Bind<std::string>().WithId("greeting").FromInstance(std::string("hi"));
    // No test resolves this service; NonLazy has the container make it once the installers are
    // done.
    container.Bind<EagerService>().AsSingle().NonLazy();
  }
};

// Injected before its binding step, from what the installer before it bound.
class GreetedInstaller : public di::CodeInstaller<GreetedInstaller> {
 public:
  static void DescribeInjection(di::InjectBuilder<GreetedInstaller>& b) {
    // The id must equal the one GreetingInstaller binds under. The entry "normal 2 says hi" can
    // appear only if this field was filled before InstallBindings ran.
    b.Field(&GreetedInstaller::m_greeting).WithId("greeting");
  }
  void InstallBindings(di::Container&) override { TheJournal().push_back("normal 2 says " + m_greeting); }

 private:
  std::string m_greeting;
};

class RecordingAssetInstaller : public di::AssetInstaller {
 public:
  void InstallBindings(di::Container&) override { TheJournal().push_back("asset"); }
};

class OwnObjectInstaller : public di::ComponentInstaller {
 public:
  void InstallBindings(di::Container&) override { TheJournal().push_back("own object"); }
};

class RecordingInstaller : public di::ComponentInstaller {
 public:
  // Describing m_name to the engine lets a copy carry the prototype's value and lets a template
  // file set it; the entries "copy of T" and "copy of from file" depend on it.
  static void DescribeFields(engine::FieldBuilder<RecordingInstaller>& f) {
    f.Add("m_name", &RecordingInstaller::m_name);
  }
  void InstallBindings(di::Container&) override {
    // Parent is null for an object at the top level, and the " under" part is then left out.
    const engine::Transform* parent = GetTransform().Parent();
    TheJournal().push_back("template " + m_name + (parent ? " under " + parent->Owner().Name() : ""));
  }
  std::string m_name;

 protected:
  // Runs while the copy is being made, so its entry comes well before the one from
  // InstallBindings.
  void OnCreate() override { TheJournal().push_back("copy of " + m_name); }
};

class DiProjectContext : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The context's object lives in the engine world, so both resets happen between the base
    // class's set-up and tear-down.
    di::ProjectContext::Reset();
    TheJournal().clear();
  }
  void TearDown() override {
    di::ProjectContext::Reset();
    EngineTest::TearDown();
  }
};

TEST_F(DiProjectContext, InstallsInItsFixedOrderAfterThePreInstallHandlers) {
  auto prototype = engine::World::Get().NewObject("InstallerTemplate");
  auto templateInstaller = prototype->AddComponent<RecordingInstaller>();
  // The name is set after AddComponent, and the journal expects just one "copy of" line: the
  // prototype itself must not get a creation callback.
  templateInstaller->m_name = "T";

  di::ProjectContext::SubscribePreInstall([&](di::ProjectContext& context) {
    // The container is already installing when handlers run, although no installer has been called
    // yet.
    TheJournal().push_back(std::string("hook 1") + (context.GetContainer().IsInstalling() ? ", installing" : ""));
    context.SetNormalInstallers({std::make_shared<GreetedInstaller>()});
    context.SetAssetInstallers({std::make_shared<RecordingAssetInstaller>()});
    context.SetTemplateInstallers({templateInstaller});
    context.Object()->AddComponent<OwnObjectInstaller>();
  });
  di::ProjectContext::SubscribePreInstall([](di::ProjectContext& context) {
    TheJournal().push_back("hook 2");
    // This handler sees the list left by the first one and puts GreetingInstaller in front of it.
    // GreetedInstaller needs the greeting, so the reverse order would leave its field without a
    // source.
    auto normal = context.NormalInstallers();
    normal.insert(normal.begin(), std::make_shared<GreetingInstaller>());
    context.SetNormalInstallers(normal);
  });
  // A handler removed before the context is built must not run; this one fails the test if it
  // does.
  const auto dropped = di::ProjectContext::SubscribePreInstall([](di::ProjectContext&) { ADD_FAILURE(); });
  di::ProjectContext::UnsubscribePreInstall(dropped);

  di::ProjectContext& context = di::ProjectContext::Instance();
  // The phases are: handlers, template copies, normal installers, asset installers, those on the
  // context's own object, template installers, non-lazy objects, start-up hooks. The template is
  // copied early but installs last of the installers.
  EXPECT_EQ(TheJournal(), (Journal{"hook 1, installing", "hook 2", "copy of T", "normal 1", "normal 2 says hi", "asset",
                                   "own object", "template T under ProjectContext", "non-lazy made", "start-up hook"}));
  EXPECT_TRUE(context.IsInstalled());
  EXPECT_FALSE(context.GetContainer().IsInstalling());
}

TEST_F(DiProjectContext, IsBuiltOncePerRunAndKeptAcrossScenes) {
  int hooks = 0;
  di::ProjectContext::SubscribePreInstall([&](di::ProjectContext&) { ++hooks; });
  EXPECT_FALSE(di::ProjectContext::HasInstance());
  di::ProjectContext& first = di::ProjectContext::Instance();
  EXPECT_EQ(&di::ProjectContext::Instance(), &first);
  EXPECT_EQ(hooks, 1);
  EXPECT_EQ(first.Object()->Name(), "ProjectContext");
  EXPECT_TRUE(first.Object()->SurvivesSceneLoads());

  di::ProjectContext::Reset();
  // Reset removes the object from the world as well as the instance, so the next Instance call
  // builds a new context.
  EXPECT_FALSE(engine::World::Get().Find("ProjectContext"));
  di::ProjectContext::Instance();
  EXPECT_EQ(hooks, 1);  // Reset dropped the handler too
}

TEST_F(DiProjectContext, AnEmptyTemplateInstallerFailsTheComposition) {
  di::ProjectContext::SubscribePreInstall(
      [](di::ProjectContext& context) { context.SetTemplateInstallers({engine::Ref<di::ComponentInstaller>()}); });
  try {
    di::ProjectContext::Instance();
    ADD_FAILURE() << "no error";
  } catch (const di::BindingError& e) {
    // The 0 is the index of the empty reference in the list given to SetTemplateInstallers.
    EXPECT_STREQ(e.what(), "Template installer 0 of the project context is empty");
  }
  // A failed composition leaves neither an instance nor its object in the world.
  EXPECT_FALSE(di::ProjectContext::HasInstance());
  EXPECT_FALSE(engine::World::Get().Find("ProjectContext"));
}

class DiProjectContextFromTemplate : public DiProjectContext {
 protected:
  engine::EngineConfig MakeConfig() override {
    engine::EngineConfig config = EngineTest::MakeConfig();
    // The macro must expand to a string literal, because the path is joined to it by literal
    // concatenation. All other settings stay as the base fixture makes them.
    config.assetsDir = WINGLINE_TEST_DATA_DIR "/platform/di_data";
    return config;
  }
};

TEST_F(DiProjectContextFromTemplate, RunsTheInstallersOnItsOwnObjectFromTheTemplate) {
  di::ProjectContext::Instance();
  // Here the installer sits on the context's own object, which has no parent, so the second entry
  // lacks the " under ProjectContext" seen in the first test.
  EXPECT_EQ(TheJournal(), (Journal{"copy of from file", "template from file"}));
}

// The classes this file's tests name in data or reach by their run-time class.
void RegisterDiProjectContextTypes() {
  engine::RegisterComponent<OwnObjectInstaller>("DiTestOwnObjectInstaller");
  engine::RegisterComponent<RecordingInstaller>("DiTestRecordingInstaller");
}

}  // namespace di_project_context_test
