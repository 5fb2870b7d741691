#pragma once
// Reads a Wavefront OBJ model (positions, optional normals, polygon faces) into a mesh.
// OBJ files are right-handed with counter-clockwise fronts; the reader mirrors X and
// reverses each triangle, so a model looks as it was authored and keeps its fronts
// outwards in the engine's left-handed space. Texture coordinates, groups and
// materials are ignored. Faces with more than three corners are split into fans.
#include <filesystem>
#include <istream>
#include <memory>
#include <string>

#include "engine/render/mesh.h"

namespace engine {

class ObjMeshReader {
 public:
  // DataError naming the file and line when the text is malformed.
  static std::shared_ptr<Mesh> ReadFile(const std::filesystem::path& file);
  static std::shared_ptr<Mesh> Read(std::istream& text, const std::string& fileName);
};

}  // namespace engine
