#include "core_probe.h"

#include "engine/core/types.h"
#include "engine/core/world.h"

namespace core_test {

std::vector<std::string>& Probe::Events() {
  static std::vector<std::string> events;
  return events;
}

Probe::Hook& Probe::OnEvent() {
  static Hook hook;
  return hook;
}

std::vector<std::string> Probe::EventsOf(const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& event : Events())
    if (event.rfind(prefix, 0) == 0) found.push_back(event);
  return found;
}

void Probe::Record(const std::string& event) {
  Events().push_back(m_label + ":" + event);
  if (OnEvent()) OnEvent()(*this, event);
}

void CoreTest::SetUp() {
  Probe::Events().clear();
  Probe::OnEvent() = nullptr;
  EngineTest::SetUp();
}

void CoreTest::TearDown() {
  // The hook may hold handles of this engine's objects.
  Probe::OnEvent() = nullptr;
  EngineTest::TearDown();
  Probe::Events().clear();
}

engine::Ref<Probe> CoreTest::MakeProbe(const std::string& label, engine::Transform* parent) {
  auto object = engine_->GetWorld().CreateObject(label, parent);
  // The label is set before attaching, so the creation callback records it.
  auto probe = std::make_shared<Probe>();
  probe->m_label = label;
  object->Attach(probe);
  return probe;
}

engine::EngineConfig CoreSceneTest::MakeConfig() {
  engine::EngineConfig config = CoreTest::MakeConfig();
  config.assetsDir = std::filesystem::path(WINGLINE_TEST_DATA_DIR) / "engine" / "data" / "core";
  return config;
}

// The classes this file's tests name in data or reach by their run-time class.
void RegisterCoreProbeTypes() { engine::RegisterComponent<Probe>("CoreTestProbe"); }

}  // namespace core_test
