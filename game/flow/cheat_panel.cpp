/*
 * Turns a pick in the debug options into a stored preference and a change event. Both setters go
 * through OnValueChanged, which stores, logs and raises PropertyChanged before the setter touches
 * its own field, and LoadParams then loads a scene. Without DEV_MARKETING the start-up hook has an
 * empty body and creates no panel.
 */
#include "game/flow/cheat_panel.h"

#include <iterator>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/scenes.h"
#include "game/flow/progress_keys.h"
#ifdef DEV_MARKETING
#include "engine/debug/debug_options.h"
#endif

namespace {
// Names the debug options in the log, as the debug options do themselves.
constexpr const char* LOG_TAG = "[DebugOptions]";
constexpr int GAME_SCENE = 0;
constexpr int LIGHT_SCENE = 1;

template <class E>
std::string EnumeratorName(E value) {
  const auto& names = engine::EnumNames<E>::kNames;
  // A negative value turns into a huge index here, so it fails the bounds test just as one past
  // the end does. Both are then logged as plain numbers: a Levels value of 3 prints "3".
  const auto index = static_cast<std::size_t>(value);
  return index < std::size(names) ? names[index] : std::to_string(static_cast<std::int32_t>(value));
}
}  // namespace

void CheatPanel::Register() {
  engine::Engine::AddStartupHook(engine::StartupPhase::AfterFirstScene, &CheatPanel::AutoInit);
}

void CheatPanel::SetLevel(Levels value) {
  // There is no test for an unchanged value, so picking the current level again still writes, logs
  // and notifies.
  OnValueChanged(LEVEL_KEY, value);
  m_levels = value;
}

void CheatPanel::SetPlane(Planes value) {
  OnValueChanged(PLANE_KEY, value);
  m_planes = value;
}

void CheatPanel::LoadParams() {
  engine::Scenes::Load(engine::Prefs::GetInt(SCENE_LIGHT_KEY, 0) != 0 ? LIGHT_SCENE : GAME_SCENE);
}

void CheatPanel::OnPropertyChanged(const std::string& propertyName) {
  // The check saves building the event arguments when nobody listens.
  if (PropertyChanged.HasSubscribers()) PropertyChanged.Raise(*this, PropertyChangedEventArgs{propertyName});
}

template <class E>
void CheatPanel::OnValueChanged(const std::string& n, E newValue) {
  const auto stored = static_cast<std::int32_t>(newValue);
  engine::Prefs::SetInt(n, stored);
  engine::Log::Info(std::string(LOG_TAG) + " " + n + " " + EnumeratorName(newValue) + " value changed to + int " +
                    std::to_string(stored));
  OnPropertyChanged(n);
}

void CheatPanel::AutoInit() {
#ifdef DEV_MARKETING
  InitDebug();
#endif
}

#ifdef DEV_MARKETING
void CheatPanel::InitDebug() {
  auto panel = std::make_shared<CheatPanel>();
  CheatPanel* p = panel.get();  // the registration owns the panel and outlives its entries' calls
  engine::DebugOptions::Current().AddContainer(
      "CheatPanel", panel,
      engine::DebugOptionList()
          .Enumeration<Levels>(
              LEVEL_KEY, "SetLevel", [p] { return p->Level(); }, [p](Levels v) { p->SetLevel(v); })
          .Enumeration<Planes>(
              PLANE_KEY, "SetPlane", [p] { return p->Plane(); }, [p](Planes v) { p->SetPlane(v); })
          .Operation("LoadParams", "LoadParams", [p] { p->LoadParams(); }));
}
#endif
