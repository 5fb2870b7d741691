// The benchmark programs' main: every layer registers, as the game's start-up does,
// then the benchmarks run.
#include <benchmark/benchmark.h>

#include "engine/registration.h"
#include "framework/registration.h"
#include "game/registration.h"
#include "platform/registration.h"

int main(int argc, char** argv) {
  engine::RegisterCore();
  platform::Register();
  Vesko::Register();
  game::Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
