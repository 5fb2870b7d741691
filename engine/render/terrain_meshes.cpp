#include "engine/render/terrain_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "engine/render/mesh_builder.h"

namespace engine {

namespace {

// A smooth value in [0, 1] along a line of cells, the same for the same arguments.
float TerrainNoise(float x, int seed) {
  const auto hash = [seed](int i) {
    // Unsigned arithmetic wraps; the products of signed ones would overflow.
    auto n = static_cast<unsigned>(i) * 374761393U + static_cast<unsigned>(seed) * 668265263U;
    n = (n ^ (n >> 13U)) * 1274126177U;
    return static_cast<float>((n ^ (n >> 16U)) & 0xffffU) / 65535.0f;
  };
  const float cell = std::floor(x);
  const float t = x - cell;
  const float smooth = t * t * (3.0f - 2.0f * t);
  const int i = static_cast<int>(cell);
  return hash(i) + (hash(i + 1) - hash(i)) * smooth;
}

// Two octaves of TerrainNoise, in [0, 1].
float TerrainRough(float x, int seed) {
  return (TerrainNoise(x, seed) * 2.0f + TerrainNoise(x * 2.7f + 11.0f, seed + 1)) / 3.0f;
}

// The ridge's cross-section from the front foot over the crest to the back foot:
// depth z and the fraction of the station's height.
constexpr int RIDGE_STATIONS = 40;
constexpr std::array<glm::vec2, 9> RIDGE_SECTION{{{-0.5f, 0.0f},
                                                  {-0.47f, 0.45f},
                                                  {-0.4f, 0.8f},
                                                  {-0.2f, 0.96f},
                                                  {0.0f, 1.0f},
                                                  {0.2f, 0.96f},
                                                  {0.4f, 0.8f},
                                                  {0.47f, 0.45f},
                                                  {0.5f, 0.0f}}};

// Points of the ridge in the unit cube; flip hangs it from the top instead, alongZ runs
// it along Z instead of X.
std::shared_ptr<Mesh> BuildRidge(bool flip, bool alongZ, const char* name) {
  constexpr std::size_t SECTION = RIDGE_SECTION.size();
  std::vector<float> heights(RIDGE_STATIONS + 1);
  for (int s = 0; s <= RIDGE_STATIONS; ++s) heights[s] = 0.78f + 0.22f * TerrainRough(static_cast<float>(s) * 0.45f, 7);
  // The highest peak reaches the top of the box.
  const float highest = *std::max_element(heights.begin(), heights.end());
  std::vector<std::array<glm::vec3, SECTION>> stations(heights.size());
  for (std::size_t s = 0; s < heights.size(); ++s) {
    const float x = static_cast<float>(s) / RIDGE_STATIONS - 0.5f;
    for (std::size_t k = 0; k < SECTION; ++k) {
      const bool foot = k == 0 || k + 1 == SECTION;
      // Inner points wander a little in depth so that the faces break up.
      const float wobble = foot ? 0.0f : (TerrainRough(static_cast<float>(s * SECTION + k) * 0.9f, 3) - 0.5f) * 0.05f;
      const float z = std::clamp(RIDGE_SECTION[k].x + wobble, -0.5f, 0.5f);
      const float y = -0.5f + RIDGE_SECTION[k].y * heights[s] / highest;
      const glm::vec3 point(x, flip ? -y : y, z);
      stations[s][k] = alongZ ? glm::vec3(point.z, point.y, point.x) : point;
    }
  }
  MeshBuilder facets;
  // Mirroring in y, or swapping x and z, turns the faces inside out; swapping two
  // corners turns them back.
  const bool mirrored = flip != alongZ;
  const auto quad = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    if (mirrored)
      facets.AddFacetQuad(a, d, c, b);
    else
      facets.AddFacetQuad(a, b, c, d);
  };
  const auto triangle = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    if (mirrored)
      facets.AddFacet(a, c, b);
    else
      facets.AddFacet(a, b, c);
  };
  for (std::size_t s = 0; s + 1 < stations.size(); ++s) {
    for (std::size_t k = 0; k + 1 < SECTION; ++k)
      quad(stations[s][k], stations[s][k + 1], stations[s + 1][k + 1], stations[s + 1][k]);
    // The base, under the whole ridge.
    quad(stations[s][SECTION - 1], stations[s][0], stations[s + 1][0], stations[s + 1][SECTION - 1]);
  }
  // End caps: fans from the front foot round each end's section, facing out along -X and +X.
  const auto& first = stations.front();
  const auto& last = stations.back();
  for (std::size_t k = 1; k + 1 < SECTION; ++k) {
    triangle(first[0], first[k + 1], first[k]);
    triangle(last[0], last[k], last[k + 1]);
  }
  return facets.Build(name);
}

constexpr int TERRAIN_SEGMENTS = 16;

// A solid of revolution about +Y from rings of (height, radius at each angle), bottom
// first; the bottom ring is closed by a flat base and the top ring by a fan to apex.
std::shared_ptr<Mesh> BuildRevolution(const std::vector<std::array<glm::vec3, TERRAIN_SEGMENTS>>& rings,
                                      const glm::vec3& apex, const char* name) {
  MeshBuilder facets;
  const glm::vec3 base(0.0f, rings.front()[0].y, 0.0f);
  for (int s = 0; s < TERRAIN_SEGMENTS; ++s) {
    const int n = (s + 1) % TERRAIN_SEGMENTS;
    // The angle grows from +X towards +Z: the front of a side quad faces outwards
    // when it runs up the ring first.
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
      facets.AddFacetQuad(rings[r][s], rings[r + 1][s], rings[r + 1][n], rings[r][n]);
    facets.AddFacet(base, rings.front()[s], rings.front()[n]);
    facets.AddFacet(apex, rings.back()[n], rings.back()[s]);
  }
  return facets.Build(name);
}

glm::vec3 OnRing(int segment, float radius, float height) {
  const float angle = glm::two_pi<float>() * static_cast<float>(segment) / TERRAIN_SEGMENTS;
  return {std::cos(angle) * radius, height, std::sin(angle) * radius};
}

}  // namespace

std::shared_ptr<Mesh> TerrainMeshes::Ridge() { return BuildRidge(false, false, "ridge"); }

std::shared_ptr<Mesh> TerrainMeshes::Cliff() { return BuildRidge(false, true, "cliff"); }

std::shared_ptr<Mesh> TerrainMeshes::Overhang() { return BuildRidge(true, false, "overhang"); }

std::shared_ptr<Mesh> TerrainMeshes::Stack() {
  constexpr int RINGS = 9;
  std::vector<std::array<glm::vec3, TERRAIN_SEGMENTS>> rings(RINGS);
  for (int r = 0; r < RINGS; ++r) {
    const float up = static_cast<float>(r) / (RINGS - 1);
    for (int s = 0; s < TERRAIN_SEGMENTS; ++s) {
      // The foot is whole, so that the column fills its box; above it, ledges and notches.
      const float rough =
          r == 0 ? 1.0f : 0.84f + 0.14f * TerrainRough(static_cast<float>(s) * 0.8f + static_cast<float>(r) * 5.3f, 5);
      rings[r][s] = OnRing(s, 0.5f * rough * (1.0f - 0.12f * up), -1.0f + 2.0f * up * (r + 1 == RINGS ? 0.97f : 1.0f));
    }
  }
  return BuildRevolution(rings, {0.0f, 1.0f, 0.0f}, "stack");
}

std::shared_ptr<Mesh> TerrainMeshes::Mound() {
  // Radius and height fractions of the profile, from the waterline up.
  constexpr std::array<glm::vec2, 5> PROFILE{
      {{1.0f, 0.0f}, {0.9f, 0.2f}, {0.72f, 0.45f}, {0.45f, 0.75f}, {0.2f, 0.93f}}};
  std::vector<std::array<glm::vec3, TERRAIN_SEGMENTS>> rings(PROFILE.size());
  for (std::size_t r = 0; r < PROFILE.size(); ++r)
    for (int s = 0; s < TERRAIN_SEGMENTS; ++s) {
      const float rough =
          r == 0 ? 1.0f : 0.85f + 0.15f * TerrainRough(static_cast<float>(s) * 0.7f + static_cast<float>(r) * 3.1f, 9);
      rings[r][s] = OnRing(s, 0.5f * PROFILE[r].x * rough, -1.0f + 2.0f * PROFILE[r].y);
    }
  return BuildRevolution(rings, {0.0f, 1.0f, 0.0f}, "mound");
}

}  // namespace engine
