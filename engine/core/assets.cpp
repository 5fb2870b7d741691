/*
 * Loads assets and object templates by name from under the root folder and keeps them for later
 * requests. Resolve serves typed references: a loader registered for the type makes the asset, and
 * without one LoadResource reads a JSON file. Template reads a file of objects and keeps them in
 * templates_. References met while reading come back in through AssetReadContext, so these methods
 * can run nested, and resources_ and loadingTemplates_ are updated before a read starts.
 */
#include "engine/core/assets.h"

#include <algorithm>
#include <cctype>

#include "engine/core/json_input.h"
#include "engine/core/scenes.h"
#include "engine/core/transform.h"
#include "engine/core/types.h"

namespace engine {

namespace {
// One table for the whole process, shared by every database. As a local static it is made on the
// first call, so AddLoader also works during static initialisation.
std::map<std::type_index, AssetDatabase::Loader>& Loaders() {
  static std::map<std::type_index, AssetDatabase::Loader> loaders;
  return loaders;
}

bool ValidAssetName(const std::string& name) {
  // Names are plain file stems: nothing may climb out of the assets folder.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // isalnum is undefined for negative values other than EOF, which a plain char can hold; hence
    // the cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/' || c == ' ';
  });
}

// NAME of a "template:NAME" key.
std::string TemplateName(const std::string& key) {
  if (key.rfind("template:", 0) != 0) throw FieldError("'" + key + "' is not a template reference (\"template:NAME\")");
  // The prefix is 9 characters long, so "template:rock" gives "rock".
  return key.substr(9);
}

}  // namespace

Json ReadJsonFile(const std::filesystem::path& file) {
  const std::string text = ReadDataFile(file);
  try {
    return ParseJsonInput(text);
  } catch (const JsonInputError& e) {
    throw DataError(file.string() + ": " + e.what());
  }
}

Ref<SceneObject> AssetReadContext::ResolveObject(const std::string& key) {
  const std::string name = TemplateName(key);
  try {
    return assets_.Template(name);
  } catch (const DataError& e) {
    // Rethrown as the error TemplateName uses, so an unknown template and a malformed key fail
    // alike.
    throw FieldError(e.what());
  }
}

// Unlike ResolveObject, this needs only a valid name and an existing file; the objects are not
// read here.
TemplateRef AssetReadContext::ResolveTemplate(const std::string& key) {
  const std::string name = TemplateName(key);
  try {
    return assets_.TemplateReference(name);
  } catch (const DataError& e) {
    throw FieldError(e.what());
  }
}

std::shared_ptr<Asset> AssetReadContext::ResolveAsset(const std::string& key, const std::type_info& type) {
  try {
    return assets_.Resolve(key, type);
  } catch (const DataError& e) {
    throw FieldError(e.what());
  }
}

AssetDatabase::AssetDatabase(std::filesystem::path root) : root_(std::move(root)) {}

AssetDatabase::~AssetDatabase() = default;

void AssetDatabase::AddLoader(std::type_index type, Loader loader) { Loaders()[type] = std::move(loader); }

std::shared_ptr<Asset> AssetDatabase::LoadResource(const std::string& name) {
  if (auto it = resources_.find(name); it != resources_.end()) return it->second;
  if (!ValidAssetName(name)) throw DataError("resource name '" + name + "' is not a valid asset name");
  const auto file = root_ / "resources" / (name + ".json");
  // A missing file gives nullptr, which Resolve makes an error only for a required asset; a
  // malformed one throws. The miss is not stored, so the next request looks again.
  if (!DataFileExists(file)) return nullptr;
  const Json document = ReadJsonFile(file);
  if (!document.is_object() || !document.contains("type") || !document["type"].is_string())
    throw DataError(file.string() + ": a resource needs a \"type\" text");
  if (const auto unknown = UnknownKeyMessage(document, {"type", "fields"}))
    throw DataError(file.string() + ": " + *unknown);
  const std::string typeName = document["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  if (!type || !type->createAsset) throw DataError(file.string() + ": unknown asset type '" + typeName + "'");
  auto asset = type->createAsset();
  asset->SetName(name);
  // If A refers to B and B to A, the inner request gets A from here, before its fields are
  // complete and OnLoaded has run.
  resources_[name] = asset;  // before reading, so that cycles end
  try {
    AssetReadContext reader(*this);
    void* self = type->assetToSelf(asset.get());
    if (document.contains("fields")) ReadFields(type->fields, self, document["fields"], reader);
    // Runs even when the file has no "fields", and before OnLoaded, which can thus count on
    // checked fields.
    CheckFields(type->fields, self);
    asset->OnLoaded();
  } catch (const std::exception& e) {
    // Otherwise the next request would return the half-read asset as if it had loaded.
    resources_.erase(name);
    throw DataError(file.string() + ": " + e.what());
  }
  return asset;
}

std::shared_ptr<Asset> AssetDatabase::Resolve(const std::string& name, const std::type_info& type, bool required) {
  const std::type_index index(type);
  auto& loaders = Loaders();
  if (auto loader = loaders.find(index); loader != loaders.end()) {
    // The type is part of the key, so one name can stand for different assets under two types.
    const auto key = std::make_pair(index, name);
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    auto asset = loader->second(*this, name);
    if (!asset) {
      if (required) throw DataError("no asset named '" + name + "'");
      return nullptr;
    }
    loaded_[key] = asset;
    return asset;
  }
  auto asset = LoadResource(name);
  if (!asset && required)
    throw DataError("no resource asset named '" + name + "' in " + (root_ / "resources").string());
  return asset;
}

Ref<SceneObject> AssetDatabase::Template(const std::string& name) {
  if (auto it = templates_.find(name); it != templates_.end()) return Ref<SceneObject>(it->second.front());
  const auto file = TemplateFile(name);
  // If A contains B and B contains A, the list holds A, B when A is asked for again; without this
  // check the loading would never end.
  if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), name) != loadingTemplates_.end())
    throw DataError("template '" + name + "' contains itself");
  loadingTemplates_.push_back(name);
  LoadedObjects loaded;
  try {
    loaded = LoadObjectFile(file, *this);
  } catch (...) {
    // The name comes off on failure too, or a later try would be refused as containing itself.
    loadingTemplates_.pop_back();
    throw;
  }
  loadingTemplates_.pop_back();
  const auto roots = std::count_if(loaded.objects.begin(), loaded.objects.end(),
                                   [](const auto& o) { return o->GetTransform().Parent() == nullptr; });
  // No root at all is refused as well, so front() below never meets an empty list, and nothing is
  // stored before this check.
  if (roots != 1) throw DataError(file.string() + ": a template holds exactly one root object");
  auto& stored = templates_[name];
  stored = std::move(loaded.objects);
  return Ref<SceneObject>(stored.front());
}

TemplateRef AssetDatabase::TemplateReference(const std::string& name) {
  // Called only for its checks, which a template already loaded has passed.
  if (!templates_.contains(name)) TemplateFile(name);
  return TemplateRef(*this, name);
}

std::filesystem::path AssetDatabase::TemplateFile(const std::string& name) const {
  if (!ValidAssetName(name)) throw DataError("template name '" + name + "' is not a valid asset name");
  auto file = root_ / "templates" / (name + ".json");
  if (!DataFileExists(file)) throw DataError("no template named '" + name + "' (" + file.string() + ")");
  return file;
}

}  // namespace engine
