#include "engine/render/primitive_meshes.h"

#include "engine/render/mesh_builder.h"
#include "engine/render/terrain_meshes.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr int ROUND_SEGMENTS = 24;
constexpr int SPHERE_RINGS = 16;
constexpr int CAPSULE_CAP_RINGS = 8;
constexpr int PLANE_CELLS = 10;
constexpr float RADIUS = 0.5f;

// A flat grid of cells spanning u and v around centre, facing cross(u, v).
void AddGrid(MeshBuilder& builder, const glm::vec3& centre, const glm::vec3& u, const glm::vec3& v, int cells) {
  const glm::vec3 normal = glm::normalize(glm::cross(u, v));
  const int first = static_cast<int>(builder.VertexCount());
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float s = static_cast<float>(i) / static_cast<float>(cells) - 0.5f;
      const float t = static_cast<float>(j) / static_cast<float>(cells) - 0.5f;
      builder.AddVertex(centre + s * u + t * v, normal);
    }
  // Corners a (s, t), b (s+1, t), c (s+1, t+1), d (s, t+1): (b - a) x (c - a) = u x v.
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      const int a = first + j * (cells + 1) + i;
      const int b = a + 1;
      const int d = a + cells + 1;
      const int c = d + 1;
      builder.AddTriangle(a, b, c);
      builder.AddTriangle(a, c, d);
    }
}

// A point of a surface of revolution's profile: a radius, a height and the profile
// normal (radial, vertical) there.
struct ProfilePoint {
  float radius;
  float height;
  glm::vec2 normal;
};

// A surface of revolution about +Y. The profile runs from top to bottom (or from the
// centre outwards for a top disc, inwards for a bottom disc). A point with radius 0 is a
// pole: its quads become single triangles.
void AddRevolution(MeshBuilder& builder, const std::vector<ProfilePoint>& profile) {
  const int first = static_cast<int>(builder.VertexCount());
  for (const ProfilePoint& p : profile)
    for (int s = 0; s < ROUND_SEGMENTS; ++s) {
      const float angle = glm::two_pi<float>() * static_cast<float>(s) / ROUND_SEGMENTS;
      const glm::vec3 radial(std::cos(angle), 0.0f, std::sin(angle));
      builder.AddVertex(radial * p.radius + glm::vec3(0.0f, p.height, 0.0f),
                        glm::normalize(radial * p.normal.x + glm::vec3(0.0f, p.normal.y, 0.0f)));
    }
  // With the angle growing along a row and the profile running down, (b - a) x (c - a)
  // is (-r dy, r dr, 0) at angle 0: outwards for a falling profile, up for a disc
  // growing outwards, down for one shrinking inwards.
  for (std::size_t k = 0; k + 1 < profile.size(); ++k)
    for (int s = 0; s < ROUND_SEGMENTS; ++s) {
      const int next = (s + 1) % ROUND_SEGMENTS;
      const int row = first + static_cast<int>(k) * ROUND_SEGMENTS;
      const int a = row + s, b = row + next;
      const int c = row + ROUND_SEGMENTS + s, d = row + ROUND_SEGMENTS + next;
      if (profile[k].radius > 0.0f) builder.AddTriangle(a, b, c);
      if (profile[k + 1].radius > 0.0f) builder.AddTriangle(b, d, c);
    }
}

using Profile = std::vector<ProfilePoint>;

// Points of a half-sphere of RADIUS around height centre, from polar angle `from` to `to`.
void AppendArc(Profile& profile, float centre, float from, float to, int rings) {
  for (int k = 0; k <= rings; ++k) {
    const float polar = from + (to - from) * static_cast<float>(k) / static_cast<float>(rings);
    // A pole gets exactly 0 so that it is recognised as one.
    const float radial = (k == 0 && from == 0.0f) || (k == rings && to == glm::pi<float>()) ? 0.0f : std::sin(polar);
    profile.push_back({RADIUS * radial, centre + RADIUS * std::cos(polar), {radial, std::cos(polar)}});
  }
}

}  // namespace

std::shared_ptr<Mesh> PrimitiveMeshes::Create(std::string_view name) {
  if (name == "cube") return Cube();
  if (name == "sphere") return Sphere();
  if (name == "cylinder") return Cylinder();
  if (name == "capsule") return Capsule();
  if (name == "plane") return Plane();
  if (name == "quad") return Quad();
  if (name == "hoop") return Hoop();
  if (name == "ridge") return TerrainMeshes::Ridge();
  if (name == "cliff") return TerrainMeshes::Cliff();
  if (name == "overhang") return TerrainMeshes::Overhang();
  if (name == "stack") return TerrainMeshes::Stack();
  if (name == "mound") return TerrainMeshes::Mound();
  return nullptr;
}

std::shared_ptr<Mesh> PrimitiveMeshes::Cube() {
  MeshBuilder builder;
  const glm::vec3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& normal : axes) {
    // u x (normal x u) = normal for a unit u across the face.
    const glm::vec3 u = std::abs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    AddGrid(builder, normal * 0.5f, u, glm::cross(normal, u), 1);
  }
  return builder.Build("cube");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Sphere() {
  Profile profile;
  AppendArc(profile, 0.0f, 0.0f, glm::pi<float>(), SPHERE_RINGS);
  MeshBuilder builder;
  AddRevolution(builder, profile);
  return builder.Build("sphere");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Cylinder() {
  MeshBuilder builder;
  AddRevolution(builder, {{0.0f, 1.0f, {0, 1}}, {RADIUS, 1.0f, {0, 1}}});
  AddRevolution(builder, {{RADIUS, 1.0f, {1, 0}}, {RADIUS, -1.0f, {1, 0}}});
  AddRevolution(builder, {{RADIUS, -1.0f, {0, -1}}, {0.0f, -1.0f, {0, -1}}});
  return builder.Build("cylinder");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Capsule() {
  Profile profile;
  AppendArc(profile, 0.5f, 0.0f, glm::half_pi<float>(), CAPSULE_CAP_RINGS);
  AppendArc(profile, -0.5f, glm::half_pi<float>(), glm::pi<float>(), CAPSULE_CAP_RINGS);
  MeshBuilder builder;
  AddRevolution(builder, profile);
  return builder.Build("capsule");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Plane() {
  MeshBuilder builder;
  AddGrid(builder, glm::vec3(0.0f), {10, 0, 0}, {0, 0, -10}, PLANE_CELLS);
  return builder.Build("plane");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Grid(int cells) {
  MeshBuilder builder;
  AddGrid(builder, glm::vec3(0.0f), {1, 0, 0}, {0, 0, -1}, cells);
  return builder.Build("grid");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Quad() {
  MeshBuilder builder;
  AddGrid(builder, glm::vec3(0.0f), {1, 0, 0}, {0, -1, 0}, 1);
  return builder.Build("quad");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Hoop() {
  // Scaled 13 x 13 x 1 the tube is round, one unit thick.
  constexpr float TUBE = 0.5f / 13.0f, DEPTH = 0.5f, MIDDLE = 0.5f - TUBE;
  constexpr int AROUND = 32, ACROSS = 8;
  MeshBuilder builder;
  for (int i = 0; i < AROUND; ++i)
    for (int j = 0; j < ACROSS; ++j) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / AROUND;
      const float b = glm::two_pi<float>() * static_cast<float>(j) / ACROSS;
      const glm::vec3 radial(std::cos(a), std::sin(a), 0.0f);
      builder.AddVertex(radial * (MIDDLE + TUBE * std::cos(b)) + glm::vec3(0.0f, 0.0f, DEPTH * std::sin(b)),
                        glm::normalize(radial * (std::cos(b) / TUBE) + glm::vec3(0.0f, 0.0f, std::sin(b) / DEPTH)));
    }
  // Round the ring from +X towards +Y and round the tube from outwards towards +Z:
  // (next round the ring) x (next round the tube) points out of the tube.
  const auto at = [](int i, int j) { return (i % AROUND) * ACROSS + j % ACROSS; };
  for (int i = 0; i < AROUND; ++i)
    for (int j = 0; j < ACROSS; ++j) {
      builder.AddTriangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      builder.AddTriangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  return builder.Build("hoop");
}

}  // namespace engine
