// Building both wings from a 500-point stroke, as the drawing input does on release,
// next to a plain copy of as many bytes as the two meshes hold (positions, normals and
// triangle indices). The wing build should stay within three times the copy.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "game/wing/form_wing.h"
#include "game/wing/mesh_generator_line_2d.h"

namespace {

constexpr std::size_t STROKE_POINTS = 500;

// A wavy stroke across a 540-pixel pad, every point distinct.
std::vector<glm::vec3> Stroke() {
  std::vector<glm::vec3> points;
  for (std::size_t i = 0; i < STROKE_POINTS; ++i) {
    const float x = 40.0f + 0.9f * static_cast<float>(i);
    points.emplace_back(x, 300.0f + 60.0f * std::sin(x / 50.0f), 0.0f);
  }
  return points;
}

std::size_t OutputBytes() {
  const std::size_t section = FormWing::WingSection().size();
  const std::size_t vertices = MeshGeneratorLine2D::VertexCount(STROKE_POINTS, section);
  const std::size_t indices = MeshGeneratorLine2D::TriangleIndexCount(STROKE_POINTS, section);
  return 2 * (2 * vertices * sizeof(glm::vec3) + indices * sizeof(int));
}

void BM_MeshDrillsGenerateBothWings(benchmark::State& state) {
  engine::Engine engine;
  engine::World& world = engine.GetWorld();
  auto formWing = world.CreateObject("Wings")->AddComponent<FormWing>();
  auto right = world.CreateObject("Right Wing")->AddComponent<engine::MeshFilter>();
  auto left = world.CreateObject("Left Wing")->AddComponent<engine::MeshFilter>();
  const std::vector<glm::vec3> stroke = Stroke();
  std::vector<glm::vec3> points;
  std::vector<glm::vec3> leftPoints;
  points.reserve(STROKE_POINTS);
  for (auto _ : state) {
    points = stroke;
    leftPoints = points;
    formWing->MeshDrillsGenerate(points, *right);
    formWing->MeshDrillsGenerate(leftPoints, *left);
    benchmark::DoNotOptimize(right->SharedMesh()->Vertices().data());
    benchmark::DoNotOptimize(left->SharedMesh()->Vertices().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * OutputBytes()));
}
BENCHMARK(BM_MeshDrillsGenerateBothWings)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_MemcpyOfTheSameOutput(benchmark::State& state) {
  const std::vector<char> source(OutputBytes(), 1);
  std::vector<char> target(source.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_MemcpyOfTheSameOutput)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
