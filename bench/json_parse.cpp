// Reading JSON from outside in time linear in its size: replays of 1, 4 and 16 MB
// through the replay reader, and two shapes that a parser which rescans its containers
// or looks keys up one by one takes quadratic time on (many empty objects in one array,
// many keys in one object), each at 1, 4 and 16 MB. The time per megabyte should stay
// flat; 16 MB of replay should read in under 2 s.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/replay_file.h"
#include "engine/core/json_input.h"

namespace {

constexpr std::size_t MEGABYTE = 1 << 20;

// A replay of about `bytes` bytes: one pointer entry a frame, drawing and lifting.
std::string ReplayText(std::size_t bytes) {
  std::string text = R"({"version": 1, "screen": [540, 960], "pointer": [)";
  for (long frame = 0; text.size() < bytes; ++frame) {
    if (frame > 0) text += ", ";
    // Appended piece by piece: g++ 12 misreads the operator+ chain as an overflow.
    text += '[';
    text += std::to_string(frame);
    text += ", ";
    text += std::to_string(100 + frame % 300);
    text += ".5, ";
    text += std::to_string(200 + frame % 400);
    text += ".25, ";
    text += std::to_string(frame % 2);
    text += ']';
  }
  return text + "]}";
}

std::string EmptyObjects(std::size_t bytes) {
  std::string text = "[{}";
  while (text.size() < bytes) text += ",{}";
  return text + "]";
}

std::string ManyKeys(std::size_t bytes) {
  std::string text = "{";
  for (long key = 0; text.size() < bytes; ++key) {
    if (key > 0) text += ",";
    text += "\"k";
    text += std::to_string(key);
    text += "\":0";
  }
  return text + "}";
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const int megabytes : {1, 4, 16}) b->Arg(megabytes);
  b->Unit(benchmark::kMillisecond);
}

void BM_ReplayRead(benchmark::State& state) {
  const std::string text = ReplayText(static_cast<std::size_t>(state.range(0)) * MEGABYTE);
  for (auto _ : state) benchmark::DoNotOptimize(app::ParseReplay(text, "bench.json"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReplayRead)->Apply(Sizes);

void BM_JsonEmptyObjects(benchmark::State& state) {
  const std::string text = EmptyObjects(static_cast<std::size_t>(state.range(0)) * MEGABYTE);
  for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJsonInput(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonEmptyObjects)->Apply(Sizes);

void BM_JsonManyKeys(benchmark::State& state) {
  const std::string text = ManyKeys(static_cast<std::size_t>(state.range(0)) * MEGABYTE);
  for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJsonInput(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonManyKeys)->Apply(Sizes);

}  // namespace
