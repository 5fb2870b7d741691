/*
 * Turns JSON scene descriptions into objects and swaps the running scene for them. Parsing takes
 * two passes: the first builds the object tree, attaches components and records ids, and the
 * second fills component fields, so a field may refer to an object that stands later in the file.
 * A scene change asked for by index waits until ProcessPendingLoad runs it. The new objects are
 * parsed and preloaded before the old scene is touched, so bad data leaves the running scene in
 * place. The build list and scene documents are kept after their first successful read.
 */
#include "engine/core/scenes.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/json_input.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/types.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Resolves "#id" within one file; templates and assets go through the database.
class FileReader : public AssetReadContext {
 public:
  FileReader(const std::map<std::string, std::shared_ptr<SceneObject>>& ids, AssetDatabase& assets)
      : AssetReadContext(assets), ids_(ids) {}
  // The template prefix is tested first, because such a key has no '#' and would be rejected
  // below. "#plane" looks up "plane". A bare "#" looks up the empty id, which ReadObjectKey
  // refuses to record, so it ends as an unknown id.
  Ref<SceneObject> ResolveObject(const std::string& key) override {
    if (key.rfind("template:", 0) == 0) return AssetReadContext::ResolveObject(key);
    if (key.empty() || key[0] != '#')
      throw FieldError("'" + key + "' is not an object reference (\"#id\" or \"template:NAME\")");
    auto it = ids_.find(key.substr(1));
    if (it == ids_.end()) throw FieldError("no object with id '" + key.substr(1) + "'");
    return Ref<SceneObject>(it->second);
  }

 private:
  // Refers to the parser's own map, so a reader must not outlive its parser.
  const std::map<std::string, std::shared_ptr<SceneObject>>& ids_;
};

// What the second pass needs to fill one attached component. The fields pointer leads into the
// parsed document, which must therefore stay alive and unchanged until Parse returns.
struct PendingComponent {
  std::shared_ptr<Component> component;
  const TypeInfo* type;
  const Json* fields;  // nullptr when the file gives none
  std::string where;
};

// Serves one document: Parse moves the result out while the ids and pending components stay
// behind, so each load makes a new parser.
class ObjectFileParser {
 public:
  ObjectFileParser(const std::string& file, AssetDatabase& assets) : file_(file), assets_(assets) {}

  LoadedObjects Parse(const Json& document) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
      Fail("the file needs an \"objects\" array");
    if (const auto unknown = UnknownKeyMessage(document, {"objects"})) Fail(*unknown);
    for (const auto& object : document["objects"]) ParseObject(object, nullptr, 1);
    // By now every object is in ids_, so references resolve in either direction, and two objects
    // may refer to each other.
    FileReader reader(ids_, assets_);
    for (const auto& p : pending_) {
      try {
        // The field table works on an untyped pointer. The type's own conversion makes it, since a
        // Component base need not lie at the start of the derived object.
        void* self = p.type->componentToSelf(p.component.get());
        if (p.fields) ReadFields(p.type->fields, self, *p.fields, reader);
        // Runs even when the file gives no fields, so a component that leaves out its whole
        // "fields" entry is checked too.
        CheckFields(p.type->fields, self);
      } catch (const FieldError& e) {
        Fail(p.where + ", " + e.what());
      }
    }
    return std::move(result_);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw DataError(file_ + ": " + what); }

  // One entry of "objects" or "children": the object's own keys, its components, then
  // its children, each in file order. depth counts the object and its parents: documents
  // parsed from text cannot nest this deeply, and one built in code is held to the same.
  void ParseObject(const Json& data, Transform* parent, int depth) {
    if (!data.is_object()) Fail("an entry of \"objects\" or \"children\" is not an object");
    // Top-level objects have depth 1, so exactly MAX_JSON_DEPTH levels pass and the next one
    // fails.
    if (depth > MAX_JSON_DEPTH) Fail("objects nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
    // A name of the wrong kind is reported by ReadObjectKey; the message still needs a name.
    const std::string name =
        data.contains("name") && data["name"].is_string() ? data["name"].get<std::string>() : std::string("Object");
    const std::string where = "object '" + name + "'";
    auto object = World::Get().NewObject(name);
    try {
      for (auto it = data.begin(); it != data.end(); ++it) ReadObjectKey(it.key(), it.value(), object);
    } catch (const FieldError& e) {
      // Helpers throw FieldError without knowing the object or file; both are added here and the
      // error becomes a DataError.
      Fail(where + ": " + e.what());
    }
    // The pose just read is local to the parent. Passing false keeps those numbers; true would
    // recompute them to hold the object's old world pose.
    if (parent) object->GetTransform().SetParent(parent, false);
    // Added before its children are parsed, so a parent precedes its descendants in the result.
    result_.objects.push_back(object);
    if (data.contains("components")) ParseComponents(data["components"], *object, where);
    if (data.contains("children")) ParseChildren(data["children"], object->GetTransform(), where, depth);
  }

  // The object's name, id, tag, active flag and local pose; FieldError for a bad value
  // or an unknown key. Components and children are parsed after these.
  void ReadObjectKey(const std::string& key, const Json& value, const std::shared_ptr<SceneObject>& object) {
    Transform& t = object->GetTransform();
    if (key == "name") {
      // Only the kind is checked, as ParseObject already passed the name to NewObject.
      if (!value.is_string()) throw FieldError("\"name\" must be a text");
    } else if (key == "id") {
      if (!value.is_string() || value.get<std::string>().empty()) throw FieldError("\"id\" must be a non-empty text");
      // emplace leaves an existing entry alone and reports false, which is how a repeated id is
      // noticed.
      if (!ids_.emplace(value.get<std::string>(), object).second)
        throw FieldError("id '" + value.get<std::string>() + "' is used twice");
    } else if (key == "tag") {
      if (!value.is_string()) throw FieldError("\"tag\" must be a text");
      object->SetTag(value.get<std::string>());
    } else if (key == "active") {
      if (!value.is_boolean()) throw FieldError("\"active\" must be a boolean");
      object->SetActive(value.get<bool>());
    } else if (key == "position") {
      t.SetLocalPosition(ReadVector(value, "position [x, y, z]"));
    } else if (key == "rotation") {
      t.SetLocalEulerAngles(ReadVector(value, "rotation [x, y, z] in degrees"));
    } else if (key == "scale") {
      t.SetLocalScale(ReadVector(value, "scale [x, y, z]"));
    } else if (key != "components" && key != "children") {
      // "components" and "children" are let through without action here, because ParseObject
      // handles them once the object's own keys are done.
      throw FieldError("unknown key \"" + key + "\"");
    }
  }

  static glm::vec3 ReadVector(const Json& value, const char* what) {
    glm::vec3 v;
    ReadFloats(&v.x, 3, value, what);
    return v;
  }

  void ParseComponents(const Json& components, SceneObject& object, const std::string& where) {
    if (!components.is_array()) Fail(where + ": \"components\" must be an array");
    for (const auto& c : components) ParseComponent(c, object, where);
  }

  // Attaches the component now; its fields are read once every id of the file is known.
  void ParseComponent(const Json& c, SceneObject& object, const std::string& where) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      Fail(where + ": a component needs a \"type\" text");
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    // A registered type that has no way to create a component is refused just like an unregistered
    // name.
    if (!type || !type->createComponent) Fail(where + ": unknown component type '" + typeName + "'");
    const std::string component = where + ", component '" + typeName + "'";
    for (auto it = c.begin(); it != c.end(); ++it)
      if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
        Fail(component + ": unknown key \"" + it.key() + "\"");
    auto created = type->createComponent();
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) Fail(component + ": \"enabled\" must be a boolean");
      // Set before Attach, so the object receives the component with its enabled flag already as
      // the file wants it.
      created->SetEnabled(c["enabled"].get<bool>());
    }
    object.Attach(created);
    pending_.push_back({created, type, c.contains("fields") ? &c["fields"] : nullptr, component});
  }

  void ParseChildren(const Json& children, Transform& parent, const std::string& where, int depth) {
    if (!children.is_array()) Fail(where + ": \"children\" must be an array");
    for (const auto& child : children) ParseObject(child, &parent, depth + 1);
  }

  std::string file_;
  AssetDatabase& assets_;
  std::map<std::string, std::shared_ptr<SceneObject>> ids_;
  std::vector<PendingComponent> pending_;
  LoadedObjects result_;
};

}  // namespace

LoadedObjects LoadObjectJson(const Json& document, const std::string& fileName, AssetDatabase& assets) {
  return ObjectFileParser(fileName, assets).Parse(document);
}

LoadedObjects LoadObjectFile(const std::filesystem::path& file, AssetDatabase& assets) {
  // The temporary document lives until the end of this full expression, which covers the whole
  // parse and the field pointers into it.
  return LoadObjectJson(ReadJsonFile(file), file.string(), assets);
}

SceneManager::SceneManager(AssetDatabase& assets) : assets_(assets) {}

const std::vector<std::string>& SceneManager::BuildList() {
  if (buildList_) return *buildList_;
  const auto file = assets_.Root() / "scenes" / "build.json";
  const Json document = ReadJsonFile(file);
  if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array())
    throw DataError(file.string() + ": needs a \"scenes\" array of file names");
  if (const auto unknown = UnknownKeyMessage(document, {"scenes"})) throw DataError(file.string() + ": " + *unknown);
  // Collected in a local list and stored only when every entry has passed; after a failure
  // buildList_ stays empty and the next call reads the file again.
  std::vector<std::string> scenes;
  for (const auto& entry : document["scenes"]) {
    if (!entry.is_string()) throw DataError(file.string() + ": every scene entry must be a file name");
    const std::string name = entry.get<std::string>();
    // Entries name files of the scenes folder; nothing may point outside it.
    const std::filesystem::path path(name);
    // The ".." test looks at the plain text, so a name like "a..b.json" is refused too.
    if (name.empty() || path.is_absolute() || name.find("..") != std::string::npos)
      throw DataError(file.string() + ": scene entry '" + name + "' is not a file name in the scenes folder");
    scenes.push_back(name);
  }
  buildList_ = std::move(scenes);
  return *buildList_;
}

// Only records the index, after checking it at once so that the caller gets the exception. A
// second request before the load runs replaces the first: after LoadScene(1) and LoadScene(2),
// only scene 2 is loaded.
void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount())
    throw std::out_of_range("scene build index " + std::to_string(buildIndex) + " is not in the build list");
  pending_ = buildIndex;
}

void SceneManager::LoadSceneNow(int buildIndex) {
  // Throws DataError, unlike LoadScene, so ProcessPendingLoad's handler covers this check as well.
  if (buildIndex < 0 || buildIndex >= SceneCount())
    throw DataError("scene build index " + std::to_string(buildIndex) + " is not in the build list");
  const std::string& name = BuildList()[static_cast<std::size_t>(buildIndex)];
  const auto file = assets_.Root() / "scenes" / name;
  LoadedObjects loaded = LoadObjectJson(Document(file), file.string(), assets_);
  // Preloading may fail, so it comes before the systems are told and the old scene is replaced.
  for (const auto& object : loaded.objects)
    for (const auto& component : object->Components()) component->Preload();
  World& world = World::Get();
  for (const auto& system : Engine::Current().Systems()) system->SceneUnloading();
  world.ReplaceActiveScene(name, buildIndex);
  // Set before Activate, so code that runs during activation already reads the new build index.
  activeIndex_ = buildIndex;
  world.Activate(loaded.objects, *world.ActiveScene());
  for (const auto& listener : listeners_) listener(buildIndex);
}

const Json& SceneManager::Document(const std::filesystem::path& file) {
  if (auto it = documents_.find(file); it != documents_.end()) return it->second;
  // A failed read throws before anything is inserted, so the next call tries again. References
  // into a std::map stay valid as other documents are added.
  return documents_.emplace(file, ReadJsonFile(file)).first->second;
}

bool SceneManager::ProcessPendingLoad() {
  if (!pending_) return false;
  const int index = *pending_;
  // Cleared before loading, so a request made while the new scene starts up is kept for the next
  // call, and a failed load is not repeated.
  pending_.reset();
  try {
    LoadSceneNow(index);
  } catch (const DataError& e) {
    Log::Error(std::string("scene load failed: ") + e.what());
  }
  return true;
}

void Scenes::Load(int buildIndex) { Engine::Current().Scenes().LoadScene(buildIndex); }
int Scenes::ActiveBuildIndex() { return Engine::Current().Scenes().ActiveBuildIndex(); }

}  // namespace engine
