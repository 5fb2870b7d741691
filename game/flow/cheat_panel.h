#pragma once
// Debug options for testers: the level and the plane model to play, stored under the
// same preferences keys the game manager reads at scene load, and a scene reload.
// Registered into the debug options after the first scene load, and only in builds
// with DEV_MARKETING; elsewhere nothing is registered.
#include <cstdint>
#include <string>

#include "platform/rx/event.h"

// What a property-change notification carries besides its sender.
struct PropertyChangedEventArgs {
  std::string propertyName;
};

class CheatPanel {
 public:
  enum class Levels : std::int32_t { Flight = 0, LandingBeach = 1, LandingBase = 2 };
  enum class Planes : std::int32_t { TwoEngine = 0, OneEngine01 = 1 };

  static constexpr const char* SCENE_LIGHT_KEY = "SceneLight";

  // Adds the panel's start-up hook to every engine's boot.
  static void Register();

  CheatPanel() = default;
  virtual ~CheatPanel() = default;
  CheatPanel(const CheatPanel&) = delete;
  CheatPanel& operator=(const CheatPanel&) = delete;

  // Setting notifies first and changes the field last, so that handlers still read
  // the previous value. The choice is stored at once and shows at the next scene load.
  Levels Level() const { return m_levels; }
  void SetLevel(Levels value);
  Planes Plane() const { return m_planes; }
  void SetPlane(Planes value);

  // Reloads the game: build index 1 when the stored "SceneLight" is not 0, else 0.
  void LoadParams();

  // Raised with this panel and the changed property's name ("Level" or "Plane").
  rx::Event<CheatPanel&, const PropertyChangedEventArgs&> PropertyChanged;

 protected:
  virtual void OnPropertyChanged(const std::string& propertyName);

 private:
  // Stores the value under key n, logs the change, then notifies.
  template <class E>
  void OnValueChanged(const std::string& n, E newValue);

  // The start-up hook after the first scene load.
  static void AutoInit();
#ifdef DEV_MARKETING
  static void InitDebug();
#endif

  Levels m_levels = Levels::Flight;
  Planes m_planes = Planes::TwoEngine;
};

namespace engine {
template <class E>
struct EnumNames;

template <>
struct EnumNames<CheatPanel::Levels> {
  static constexpr const char* kNames[] = {"Flight", "LandingBeach", "LandingBase"};
};
template <>
struct EnumNames<CheatPanel::Planes> {
  static constexpr const char* kNames[] = {"TwoEngine", "OneEngine01"};
};
}  // namespace engine
