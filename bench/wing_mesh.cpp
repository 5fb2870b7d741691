// Building both wings from a stroke, as the drawing input does on release (which takes
// at most 500 points), for strokes of 10 to 10 000 points so that the scaling shows,
// with the allocations each stroke makes once the wings have meshes of their own. The
// same stroke again and again finds each mesh holding what the last sweep wrote, so only
// what depends on the path is written (the positions and the caps); strokes of changing
// length (the player's case) also write the band normals and triangles a longer stroke
// adds, and the sweep without a record of the last one writes everything. Next to them
// three baselines of as many bytes as the two meshes hold (positions, normals and
// triangle indices): a copy into a buffer as new as the meshes' own (cold), a copy
// between two buffers the cache holds (warm, as the sweep's kept buffers are), and a
// plain write of the output (what producing it costs at the least).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "game/wing/form_wing.h"
#include "game/wing/mesh_generator_line_2d.h"
#include "tests/support/allocation_counter.h"

namespace {

// A wavy stroke across a 540-pixel pad, every point distinct.
std::vector<glm::vec3> Stroke(std::size_t count) {
  std::vector<glm::vec3> points;
  const float step = 450.0f / static_cast<float>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float x = 40.0f + step * static_cast<float>(i);
    points.emplace_back(x, 300.0f + 60.0f * std::sin(x / 50.0f), 0.0f);
  }
  return points;
}

std::size_t OutputBytes(std::size_t strokePoints) {
  const std::size_t section = FormWing::WingSection().size();
  const std::size_t vertices = MeshGeneratorLine2D::VertexCount(strokePoints, section);
  const std::size_t indices = MeshGeneratorLine2D::TriangleIndexCount(strokePoints, section);
  return 2 * (2 * vertices * sizeof(glm::vec3) + indices * sizeof(int));
}

void StrokeSizes(benchmark::internal::Benchmark* b) {
  for (const int points : {10, 100, 500, 1000, 10000}) b->Arg(points);
}

void BM_MeshDrillsGenerateBothWings(benchmark::State& state) {
  engine::Engine engine;
  engine::World& world = engine.GetWorld();
  auto formWing = world.CreateObject("Wings")->AddComponent<FormWing>();
  auto right = world.CreateObject("Right Wing")->AddComponent<engine::MeshFilter>();
  auto left = world.CreateObject("Left Wing")->AddComponent<engine::MeshFilter>();
  const auto strokePoints = static_cast<std::size_t>(state.range(0));
  const std::vector<glm::vec3> stroke = Stroke(strokePoints);
  std::vector<glm::vec3> points;
  std::vector<glm::vec3> leftPoints;
  const auto bothWings = [&] {
    points = stroke;
    leftPoints = points;
    formWing->MeshDrillsGenerate(points, *right);
    formWing->MeshDrillsGenerate(leftPoints, *left);
  };
  // The first stroke gives the wings their meshes; every later one rebuilds them.
  bothWings();
  const std::uint64_t before = testing_support::AllocationsSoFar();
  for (auto _ : state) {
    bothWings();
    benchmark::DoNotOptimize(right->SharedMesh()->Vertices().data());
    benchmark::DoNotOptimize(left->SharedMesh()->Vertices().data());
  }
  state.counters["allocs"] =
      static_cast<double>(testing_support::AllocationsSoFar() - before) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * OutputBytes(strokePoints)));
}
BENCHMARK(BM_MeshDrillsGenerateBothWings)->Apply(StrokeSizes);

// Strokes of range(0) and range(0) / 2 points in turn: every other stroke writes the
// band normals and triangles of the half its mesh did not hold.
void BM_MeshDrillsGenerateBothWingsChangingLength(benchmark::State& state) {
  engine::Engine engine;
  engine::World& world = engine.GetWorld();
  auto formWing = world.CreateObject("Wings")->AddComponent<FormWing>();
  auto right = world.CreateObject("Right Wing")->AddComponent<engine::MeshFilter>();
  auto left = world.CreateObject("Left Wing")->AddComponent<engine::MeshFilter>();
  const auto longest = static_cast<std::size_t>(state.range(0));
  const std::vector<glm::vec3> strokes[] = {Stroke(longest), Stroke(longest / 2)};
  std::vector<glm::vec3> points;
  std::vector<glm::vec3> leftPoints;
  std::size_t next = 0;
  const auto bothWings = [&] {
    points = strokes[next];
    leftPoints = points;
    formWing->MeshDrillsGenerate(points, *right);
    formWing->MeshDrillsGenerate(leftPoints, *left);
    next ^= 1;
  };
  bothWings();
  std::int64_t bytes = 0;
  for (auto _ : state) {
    bytes += static_cast<std::int64_t>(OutputBytes(strokes[next].size()));
    bothWings();
    benchmark::DoNotOptimize(right->SharedMesh()->Vertices().data());
    benchmark::DoNotOptimize(left->SharedMesh()->Vertices().data());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_MeshDrillsGenerateBothWingsChangingLength)->Apply(StrokeSizes);

// The sweep of both wings with no record of what the meshes hold, so every element is
// written, over meshes of the stroke's size; the points are the ones the component
// sweeps (rescaled once).
void BM_SweepBothWingsWhole(benchmark::State& state) {
  engine::Engine engine;
  auto formWing = engine.GetWorld().CreateObject("Wings")->AddComponent<FormWing>();
  auto probe = engine.GetWorld().CreateObject("Probe")->AddComponent<engine::MeshFilter>();
  const auto strokePoints = static_cast<std::size_t>(state.range(0));
  std::vector<glm::vec3> points = Stroke(strokePoints);
  formWing->MeshDrillsGenerate(points, *probe);
  auto right = std::make_shared<engine::Mesh>();
  auto left = std::make_shared<engine::Mesh>();
  MeshGeneratorLine2D generator;
  const auto bothWings = [&] {
    generator.Regenerate(FormWing::WingSection(), points, right);
    generator.Regenerate(FormWing::WingSection(), points, left);
  };
  bothWings();
  for (auto _ : state) {
    bothWings();
    benchmark::DoNotOptimize(right->Vertices().data());
    benchmark::DoNotOptimize(left->Vertices().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * OutputBytes(strokePoints)));
}
BENCHMARK(BM_SweepBothWingsWhole)->Apply(StrokeSizes);

// The meshes are new vectors on every build, out of cache; so is the copy: each
// iteration copies the next slice of a source into the next slice of a target, both
// far larger than the caches, so that neither side is warm from the last iteration.
void BM_CopyOfTheSameOutput(benchmark::State& state) {
  constexpr std::size_t RING_BYTES = std::size_t{256} << 20;
  const std::size_t bytes = OutputBytes(static_cast<std::size_t>(state.range(0)));
  const std::size_t slices = std::max<std::size_t>(RING_BYTES / bytes, 2);
  const std::vector<char> source(slices * bytes, 1);
  std::vector<char> target(slices * bytes, 0);
  std::size_t slice = 0;
  for (auto _ : state) {
    std::memcpy(target.data() + slice * bytes, source.data() + slice * bytes, bytes);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
    slice = (slice + 1) % slices;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_CopyOfTheSameOutput)->Apply(StrokeSizes);

// The same bytes copied between the same two buffers every iteration.
void BM_WarmCopyOfTheSameOutput(benchmark::State& state) {
  const std::size_t bytes = OutputBytes(static_cast<std::size_t>(state.range(0)));
  const std::vector<char> source(bytes, 1);
  std::vector<char> target(bytes, 0);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), bytes);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WarmCopyOfTheSameOutput)->Apply(StrokeSizes);

// The same bytes written into the same buffer every iteration, nothing read.
void BM_PlainWriteOfTheSameOutput(benchmark::State& state) {
  const std::size_t bytes = OutputBytes(static_cast<std::size_t>(state.range(0)));
  std::vector<char> target(bytes, 0);
  char value = 0;
  for (auto _ : state) {
    std::memset(target.data(), ++value, bytes);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_PlainWriteOfTheSameOutput)->Apply(StrokeSizes);

}  // namespace
