/*
 * Loads a scene file into an engine of its own and answers questions about it from two sides. The
 * constructor keeps the parsed JSON whole, cuts a copy down to the component types the registry
 * knows, and boots the engine on that copy. While cutting, it records the path of names that leads
 * to an object's id. Lookups by id follow that path through the live world, while lookups of
 * fields read the whole JSON, so they also reach components the engine never loaded.
 */
#include "desktop/engine_only_scene.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_rect.h"

namespace desktop_testing {

using Json = nlohmann::json;

// NOLINTNEXTLINE(bugprone-exception-escape): misfires on the implicit members of a JSON value.
struct EngineOnlyScene::Data {
  // Stays as parsed, with the components that Reduce drops from the copy; ReferenceIn and
  // StringsIn depend on that.
  Json scene;
  // Object ids to the names from the root down to the object.
  std::map<std::string, std::vector<std::string>> paths;
};

namespace {

// Walks depth first with path as a shared stack: a name is pushed on entry and popped on exit, so
// at the moment an id is recorded path runs from the root to that object, as in {"Canvas", "Pad",
// "Knob"}. An object without a name pushes an empty string, which keeps the levels aligned. If an
// id occurs twice, the later path replaces the earlier.
void Reduce(Json& objects, std::vector<std::string>& path, std::map<std::string, std::vector<std::string>>& paths) {
  for (Json& object : objects) {
    path.push_back(object.value("name", std::string()));
    if (object.contains("id")) paths[object["id"].get<std::string>()] = path;
    if (object.contains("components")) {
      // Starts as an array and not as null, so an object that loses all its components still has a
      // list, an empty one.
      Json kept = Json::array();
      for (const Json& component : object["components"])
        if (engine::TypeRegistry::Instance().Find(component.value("type", std::string()))) kept.push_back(component);
      object["components"] = kept;
    }
    if (object.contains("children")) Reduce(object["children"], path, paths);
    path.pop_back();
  }
}

// Looks at an object's own components, then below it, then at its next sibling. The pointer leads
// into the JSON passed in, so it holds as long as that value is neither changed nor destroyed. The
// contains checks are needed because operator[] on a const JSON object requires the key to exist.
const Json* FindComponent(const Json& objects, const std::string& type) {
  for (const Json& object : objects) {
    if (object.contains("components"))
      for (const Json& component : object["components"])
        if (component.value("type", std::string()) == type) return &component;
    if (object.contains("children"))
      if (const Json* found = FindComponent(object["children"], type)) return found;
  }
  return nullptr;
}

}  // namespace

EngineOnlyScene::EngineOnlyScene(const std::filesystem::path& sceneFile, const std::filesystem::path& workDir,
                                 glm::ivec2 screen)
    : m_data(std::make_unique<Data>()) {
  std::ifstream in(sceneFile);
  // A file that can't be opened gives an empty stream, on which parse throws.
  const Json original = Json::parse(in);
  m_data->scene = original;
  Json reduced = original;
  std::vector<std::string> path;
  Reduce(reduced["objects"], path, m_data->paths);

  const std::filesystem::path assets = workDir / "engine-only-assets";
  std::filesystem::create_directories(assets / "scenes");
  // The asset folders are siblings of the scene's folder: for /a/scenes/game.json the link leads
  // to /a/resources. Pass an absolute sceneFile, since a link's relative target is resolved from
  // the link's own folder, and a fresh workDir, since creating a link that exists throws.
  for (const char* folder : {"resources", "templates", "materials"})
    if (std::filesystem::exists(sceneFile.parent_path().parent_path() / folder))
      std::filesystem::create_directory_symlink(sceneFile.parent_path().parent_path() / folder, assets / folder);
  // Both streams are temporaries that close at the end of their statement, so the files are
  // complete before Boot.
  std::ofstream(assets / "scenes" / "build.json") << R"({"scenes": ["game.json"]})";
  std::ofstream(assets / "scenes" / "game.json") << reduced.dump();

  engine::EngineConfig config;
  config.assetsDir = assets;
  config.prefsPath = workDir / "engine-only-prefs.sqlite";
  config.screenWidth = screen.x;
  config.screenHeight = screen.y;
  m_engine = std::make_unique<engine::Engine>(config);
  m_engine->Boot();
}

// Defined here because destroying the unique_ptr needs Data complete, and the header just declares
// it.
EngineOnlyScene::~EngineOnlyScene() = default;

// The first throw means the scene file lacks the id, the second that its path of names leads
// nowhere in the loaded world.
engine::SceneObject& EngineOnlyScene::Object(const std::string& id) {
  const auto found = m_data->paths.find(id);
  if (found == m_data->paths.end()) throw std::out_of_range("the scene has no object with id " + id);
  const std::vector<std::string>& names = found->second;
  for (const auto& root : m_engine->GetWorld().ActiveScene()->RootObjects()) {
    // Several roots may share a name; when the path breaks off under one, the search goes on with
    // the next.
    if (root->Name() != names.front()) continue;
    engine::Transform* at = &root->GetTransform();
    for (std::size_t i = 1; at && i < names.size(); ++i) {
      // Among children of the same name the last one wins. Without a match next stays null, which
      // ends the walk for this root.
      engine::Transform* next = nullptr;
      for (engine::Transform* child : at->Children())
        if (child->Owner().Name() == names[i]) next = child;
      at = next;
    }
    if (at) return at->Owner();
  }
  throw std::out_of_range("object " + id + " was not loaded");
}

engine::ScreenRect EngineOnlyScene::UIRectOf(const std::string& id) {
  const auto rect = Object(id).GetComponent<engine::UIRect>();
  if (!rect) throw std::out_of_range("object " + id + " has no UIRect");
  return rect->GetScreenRect();
}

engine::ScreenRect EngineOnlyScene::ProjectedBoundsOf(const std::string& id) {
  const engine::Camera* camera = engine::Camera::Main().Get();
  if (!camera) throw std::out_of_range("the scene has no main camera");
  // Starts inside out, so the first projected corner sets both ends. Without an active renderer it
  // is returned that way.
  glm::vec2 min(1e9f), max(-1e9f);
  for (const auto& renderer : Object(id).GetComponentsInChildren<engine::Renderer>()) {
    if (!renderer->IsActiveAndEnabled()) continue;
    const engine::Bounds bounds = renderer->GetBounds();
    // The three bits of corner pick the sign on x, y and z: corner 5 is binary 101, so +x, -y, +z.
    // All eight are projected because perspective can make any of them the outermost on screen.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 p =
          bounds.center + bounds.extents * glm::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
      const glm::vec2 screen = camera->WorldToScreenPoint(p);
      min = glm::min(min, screen);
      max = glm::max(max, screen);
    }
  }
  return {min, max};
}

// The index counts for arrays and is ignored for a single value. A missing field or index throws
// the JSON library's own out_of_range, which a handler for std::out_of_range does not catch.
std::string EngineOnlyScene::ReferenceIn(const std::string& componentType, const std::string& field,
                                         std::size_t index) const {
  const Json* component = FindComponent(m_data->scene["objects"], componentType);
  if (!component) throw std::out_of_range("the scene has no " + componentType);
  const Json& value = component->at("fields").at(field);
  const std::string reference = (value.is_array() ? value.at(index) : value).get<std::string>();
  if (reference.empty() || reference[0] != '#') throw std::out_of_range(field + " holds no object reference");
  return reference.substr(1);
}

// An element that is not a string makes the conversion throw.
std::vector<std::string> EngineOnlyScene::StringsIn(const std::string& componentType, const std::string& field) const {
  const Json* component = FindComponent(m_data->scene["objects"], componentType);
  if (!component) throw std::out_of_range("the scene has no " + componentType);
  return component->at("fields").at(field).get<std::vector<std::string>>();
}

}  // namespace desktop_testing
