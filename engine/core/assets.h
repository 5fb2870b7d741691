#pragma once
// Data files below the assets folder: resource assets (assets/resources/NAME.json),
// templates (assets/templates/NAME.json) and assets made by registered loaders
// (built-in meshes, for instance). Everything loaded is kept for the run.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/data_file.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/template_ref.h"

namespace engine {

// The JSON document in file; DataError naming the file when it cannot be read, is
// not a regular file, or is not JSON nested within MAX_JSON_DEPTH levels.
Json ReadJsonFile(const std::filesystem::path& file);

class AssetDatabase;

// Resolves templates ("template:NAME") and assets through the database while fields
// are read; files that have objects of their own extend ResolveObject.
class AssetReadContext : public ReadContext {
 public:
  explicit AssetReadContext(AssetDatabase& assets) : assets_(assets) {}
  Ref<SceneObject> ResolveObject(const std::string& key) override;
  std::shared_ptr<Asset> ResolveAsset(const std::string& key, const std::type_info& type) override;
  TemplateRef ResolveTemplate(const std::string& key) override;

 protected:
  AssetDatabase& assets_;
};

class AssetDatabase {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(AssetDatabase&, const std::string& name)>;

  explicit AssetDatabase(std::filesystem::path root);
  ~AssetDatabase();

  const std::filesystem::path& Root() const { return root_; }

  // A loader for assets of one class, used instead of the resources folder.
  static void AddLoader(std::type_index type, Loader loader);

  // The resource asset NAME, or nullptr when there is no such file. DataError when
  // the file is malformed or names an unknown type.
  std::shared_ptr<Asset> LoadResource(const std::string& name);
  template <class T>
  std::shared_ptr<T> Load(const std::string& name) {
    return std::dynamic_pointer_cast<T>(Resolve(name, typeid(T), false));
  }
  // An asset of the given class by name: a registered loader, else the resource file.
  // With required set, a missing asset is a DataError.
  std::shared_ptr<Asset> Resolve(const std::string& name, const std::type_info& type, bool required = true);

  // The prototype of template NAME: an object tree outside every scene that takes no
  // part in frames; copy it with World::Instantiate. DataError when missing or malformed.
  Ref<SceneObject> Template(const std::string& name);
  // A reference to template NAME that loads it on first use: the name and the file's
  // presence are checked now, its content when it is loaded. DataError when the name
  // is not valid or names no file.
  TemplateRef TemplateReference(const std::string& name);
  bool TemplateLoaded(const std::string& name) const { return templates_.contains(name); }

 private:
  // The file of template NAME; DataError when the name is not valid or names no file.
  std::filesystem::path TemplateFile(const std::string& name) const;

  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<Asset>> resources_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> loaded_;
  std::map<std::string, std::vector<std::shared_ptr<SceneObject>>> templates_;
  std::vector<std::string> loadingTemplates_;
};

// Static access to the engine's resource assets.
class Resources {
 public:
  template <class T>
  static std::shared_ptr<T> Load(const std::string& name);
};

}  // namespace engine

#include "engine/core/engine.h"

namespace engine {
template <class T>
std::shared_ptr<T> Resources::Load(const std::string& name) {
  return Engine::Current().Assets().Load<T>(name);
}
}  // namespace engine
