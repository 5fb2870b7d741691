#pragma once
// The game's scene loaded in this test program, which has the engine alone: the
// components of the layers above are left out, so that the layout of the UI and the
// place of the meshes can be read as the game's window shows them at its start.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/screen_rect.h"

namespace desktop_testing {

class EngineOnlyScene {
 public:
  // Writes the reduced scene below workDir and loads it on a screen of that size.
  EngineOnlyScene(const std::filesystem::path& sceneFile, const std::filesystem::path& workDir, glm::ivec2 screen);
  ~EngineOnlyScene();

  engine::Engine& Engine() { return *m_engine; }
  // The object with this id in the scene file ("start_button"); throws when missing.
  engine::SceneObject& Object(const std::string& id);
  // Screen pixels (origin bottom-left) of the object's UI rectangle.
  engine::ScreenRect UIRectOf(const std::string& id);
  // Screen pixels covered by the world bounds of the object's renderers and its children's.
  engine::ScreenRect ProjectedBoundsOf(const std::string& id);
  // The id an object reference of the first such component names ("#pad" gives "pad"),
  // or the index-th of an array of them.
  std::string ReferenceIn(const std::string& componentType, const std::string& field, std::size_t index = 0) const;
  // The strings of an array field of the first such component.
  std::vector<std::string> StringsIn(const std::string& componentType, const std::string& field) const;

 private:
  struct Data;
  std::unique_ptr<Data> m_data;
  std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace desktop_testing
