#pragma once
// Scenes as data files listed in assets/scenes/build.json, so that a build index
// names a scene, and the loading of scene and template files into objects.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/fields.h"

namespace engine {

class SceneManager {
 public:
  explicit SceneManager(AssetDatabase& assets);

  // The build list; DataError when build.json is missing or malformed.
  const std::vector<std::string>& BuildList();
  int SceneCount() { return static_cast<int>(BuildList().size()); }

  // Replaces the current scene at the end of the frame.
  void LoadScene(int buildIndex);
  // Replaces the current scene now. DataError when the file, or what its components
  // preload, cannot be used, in which case the current scene stays.
  void LoadSceneNow(int buildIndex);
  bool HasPendingLoad() const { return pending_.has_value(); }
  // Runs a pending load; a failing one is logged and the current scene stays.
  // True when a load was pending.
  bool ProcessPendingLoad();
  int ActiveBuildIndex() const { return activeIndex_; }

  // Called after each scene load with the build index.
  void AddLoadedListener(std::function<void(int)> listener) { listeners_.push_back(std::move(listener)); }

 private:
  // The document of a scene file, read once: files do not change during a run, and a
  // reload then only builds objects.
  const Json& Document(const std::filesystem::path& file);

  AssetDatabase& assets_;
  std::optional<std::vector<std::string>> buildList_;
  std::map<std::filesystem::path, Json> documents_;
  std::optional<int> pending_;
  int activeIndex_ = -1;
  std::vector<std::function<void(int)>> listeners_;
};

// Static access for game code.
class Scenes {
 public:
  static void Load(int buildIndex);
  static int ActiveBuildIndex();
};

// Reads the objects of one scene or template file. The objects are built off-line:
// not live and in no scene, with fields set and references resolved.
//
//   {"objects": [{"id": "plane", "name": "Plane", "tag": "", "active": true,
//                 "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//                 "components": [{"type": "Name", "enabled": true, "fields": {...}}],
//                 "children": [...]}]}
//
// Object references are "#id" within the file and "template:NAME" for templates;
// assets are named by their asset name.
struct LoadedObjects {
  std::vector<std::shared_ptr<SceneObject>> objects;  // creation order (depth first)
};
LoadedObjects LoadObjectFile(const std::filesystem::path& file, AssetDatabase& assets);
LoadedObjects LoadObjectJson(const Json& document, const std::string& fileName, AssetDatabase& assets);

}  // namespace engine
