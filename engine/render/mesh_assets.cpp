// Mesh assets by name: the procedural built-ins ("cube", ...) and OBJ models below the
// assets folder ("models/NAME" reads assets/models/NAME.obj).
#include <filesystem>
#include <string>

#include "engine/core/assets.h"
#include "engine/render/obj_mesh_reader.h"
#include "engine/render/primitive_meshes.h"

namespace engine {

namespace {

const std::string MODELS_PREFIX = "models/";

// The file of a model, or empty when the name would leave the models folder.
std::filesystem::path ModelFile(const std::filesystem::path& root, const std::string& model) {
  const std::filesystem::path folder = (root / "models").lexically_normal();
  const std::filesystem::path file = (folder / (model + ".obj")).lexically_normal();
  const std::filesystem::path inside = file.lexically_relative(folder);
  if (model.empty() || inside.empty() || *inside.begin() == "..") return {};
  return file;
}

std::shared_ptr<Asset> LoadMesh(AssetDatabase& assets, const std::string& name) {
  if (name.rfind(MODELS_PREFIX, 0) != 0) return PrimitiveMeshes::Create(name);
  const std::string model = name.substr(MODELS_PREFIX.size());
  const std::filesystem::path file = ModelFile(assets.Root(), model);
  if (file.empty()) throw DataError("model name '" + name + "' points outside the models folder");
  if (!DataFileExists(file)) return nullptr;
  auto mesh = ObjMeshReader::ReadFile(file);
  mesh->SetName(name);
  return mesh;
}

const bool meshLoaderRegistered = [] {
  AssetDatabase::AddLoader(typeid(Mesh), LoadMesh);
  return true;
}();

}  // namespace

}  // namespace engine
