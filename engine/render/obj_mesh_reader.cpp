/*
 * Turns OBJ text into a mesh line by line: positions and normals gather in file order, faces pick
 * from them by index and append mesh vertices and triangles, and Build hands over the result at
 * the end. X is negated on the way in, which mirrors the model for the engine's left-handed space,
 * and the triangle winding is reversed to match. Keywords other than v, vn and f are ignored.
 */
#include "engine/render/obj_mesh_reader.h"

#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/assets.h"

namespace engine {

namespace {

class ObjParser {
 public:
  explicit ObjParser(const std::string& fileName) : m_fileName(fileName) {}

  void ParseLine(const std::string& line, int lineNumber) {
    m_lineNumber = lineNumber;
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword) || keyword[0] == '#') return;
    if (keyword == "v") {
      const glm::vec3 p = ReadVector(words);
      m_positions.emplace_back(-p.x, p.y, p.z);
    } else if (keyword == "vn") {
      const glm::vec3 n = ReadVector(words);
      m_normals.emplace_back(-n.x, n.y, n.z);
    } else if (keyword == "f") {
      ParseFace(words);
    }
  }

  std::shared_ptr<Mesh> Build() {
    auto mesh = std::make_shared<Mesh>();
    // Vertices go in first because SetTriangles checks its indices against them. The vectors are
    // moved out, so a parser is good for one Build.
    mesh->SetVertices(std::move(m_vertices));
    mesh->SetTriangles(std::move(m_triangles));
    // One corner without a normal discards all the file's normals, since a mesh takes one per
    // vertex or none.
    if (m_allCornersHaveNormals && !m_vertexNormals.empty())
      mesh->SetNormals(std::move(m_vertexNormals));
    else
      mesh->RecalculateNormals();
    return mesh;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw DataError(m_fileName + ":" + std::to_string(m_lineNumber) + ": " + what);
  }

  glm::vec3 ReadVector(std::istringstream& words) const {
    glm::vec3 v;
    if (!(words >> v.x >> v.y >> v.z)) Fail("expected three numbers");
    return v;
  }

  // A 1-based index, or a negative one counting back from the latest entry.
  int ResolveIndex(const std::string& text, std::size_t count) const {
    int index = 0;
    try {
      std::size_t used = 0;
      index = std::stoi(text, &used);
      // std::stoi stops at the first character that isn't part of the number, so "3x" would pass
      // as 3 without this check.
      if (used != text.size()) Fail("'" + text + "' is not an index");
    } catch (const std::logic_error&) {
      Fail("'" + text + "' is not an index");
    }
    // With 8 entries read, 1 becomes 0, 8 becomes 7, and -1 also becomes 7.
    const long long resolved = index > 0 ? index - 1LL : static_cast<long long>(count) + index;
    if (index == 0 || resolved < 0 || resolved >= static_cast<long long>(count))
      Fail("index " + text + " is outside the " + std::to_string(count) + " entries read so far");
    return static_cast<int>(resolved);
  }

  // One corner "v", "v/vt", "v//vn" or "v/vt/vn" as a mesh vertex index.
  int ParseCorner(const std::string& corner) {
    const std::size_t firstSlash = corner.find('/');
    const int position = ResolveIndex(corner.substr(0, firstSlash), m_positions.size());
    int normal = -1;
    if (firstSlash != std::string::npos) {
      const std::size_t secondSlash = corner.find('/', firstSlash + 1);
      // The texture index between the slashes is skipped unread; "3/1/" counts as having no
      // normal.
      if (secondSlash != std::string::npos && secondSlash + 1 < corner.size())
        normal = ResolveIndex(corner.substr(secondSlash + 1), m_normals.size());
    }
    if (normal < 0) m_allCornersHaveNormals = false;
    // Corners share a vertex only when both position and normal match: a cube with 8 positions and
    // 6 face normals yields 24 vertices.
    const auto key = std::make_pair(position, normal);
    if (auto it = m_corners.find(key); it != m_corners.end()) return it->second;
    const int vertex = static_cast<int>(m_vertices.size());
    m_vertices.push_back(m_positions[position]);
    m_vertexNormals.push_back(normal >= 0 ? m_normals[normal] : glm::vec3(0.0f));
    m_corners.emplace(key, vertex);
    return vertex;
  }

  void ParseFace(std::istringstream& words) {
    std::vector<int> corners;
    std::string corner;
    while (words >> corner) corners.push_back(ParseCorner(corner));
    // Corners 0, 1, 2, 3 give the triangles (0, 2, 1) and (0, 3, 2); a fan from the first corner
    // suits convex faces.
    if (corners.size() < 3) Fail("a face needs at least three corners");
    // Reversed fan: the mirror above turned the winding around.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
      m_triangles.insert(m_triangles.end(), {corners[0], corners[i + 1], corners[i]});
  }

  std::string m_fileName;
  int m_lineNumber = 0;
  std::vector<glm::vec3> m_positions;
  std::vector<glm::vec3> m_normals;
  std::vector<glm::vec3> m_vertices;
  std::vector<glm::vec3> m_vertexNormals;
  std::vector<int> m_triangles;
  std::map<std::pair<int, int>, int> m_corners;
  bool m_allCornersHaveNormals = true;
};

}  // namespace

std::shared_ptr<Mesh> ObjMeshReader::ReadFile(const std::filesystem::path& file) {
  std::istringstream text(ReadDataFile(file));
  return Read(text, file.string());
}

std::shared_ptr<Mesh> ObjMeshReader::Read(std::istream& text, const std::string& fileName) {
  ObjParser parser(fileName);
  std::string line;
  int lineNumber = 0;
  while (std::getline(text, line)) parser.ParseLine(line, ++lineNumber);
  return parser.Build();
}

}  // namespace engine
