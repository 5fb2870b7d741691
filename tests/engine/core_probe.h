#pragma once
// A component that writes every lifecycle callback it receives to one shared list,
// so that tests can compare the order of callbacks across objects.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "support/engine_fixture.h"

namespace core_test {

class Probe : public engine::Component {
 public:
  // Runs after an event was recorded, with the probe and the event name ("create",
  // "enable", "start", "update", ...). Tests use it to act from inside a callback.
  using Hook = std::function<void(Probe& probe, const std::string& event)>;

  static std::vector<std::string>& Events();
  static Hook& OnEvent();
  // The recorded events whose text starts with prefix, in order.
  static std::vector<std::string> EventsOf(const std::string& prefix);

  static void DescribeFields(engine::FieldBuilder<Probe>& f) {
    f.Add("m_label", &Probe::m_label).Add("m_target", &Probe::m_target).Add("m_other", &Probe::m_other);
  }

  std::string m_label = "probe";
  engine::Ref<engine::SceneObject> m_target;
  engine::Ref<Probe> m_other;

 protected:
  void OnCreate() override { Record("create"); }
  void OnEnable() override { Record("enable"); }
  void OnDisable() override { Record("disable"); }
  void OnStart() override { Record("start"); }
  void OnUpdate() override { Record("update"); }
  void OnFixedUpdate() override { Record("fixed"); }
  void OnLateUpdate() override { Record("late"); }
  void OnDestroy() override { Record("destroy"); }

 private:
  void Record(const std::string& event);
};

// An engine per test with the probe's list cleared.
class CoreTest : public testing_support::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A live object with a probe labelled label.
  engine::Ref<Probe> MakeProbe(const std::string& label, engine::Transform* parent = nullptr);
};

// The same, with the small assets folder of tests/engine/data/core (scenes, templates
// and resources made for these tests).
class CoreSceneTest : public CoreTest {
 protected:
  engine::EngineConfig MakeConfig() override;
};

}  // namespace core_test
