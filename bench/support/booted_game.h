#pragma once
// What the benchmarks that play the game share: the engine on the game scene booted at a
// stored level with preferences of its own, and the game's levels by name.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace bench_support {

// The engine on the game scene booted at a stored level, with a preferences file of its
// own (named after the process: benchmarks of other checkouts may run at the same time),
// removed again at the end. One at a time in a process.
class BootedGame {
 public:
  explicit BootedGame(int level);
  ~BootedGame();
  BootedGame(const BootedGame&) = delete;
  BootedGame& operator=(const BootedGame&) = delete;
  engine::Engine& Engine() { return *m_engine; }
  // Runs count frames of the steady frame time.
  void Frames(int count);

 private:
  std::unique_ptr<engine::Engine> m_engine;
};

// The game scene's levels by name, in the order it plays them: levels are added and
// moved, so the benchmarks name the level they fly.
const std::vector<std::string>& LevelNames();
// Throws std::runtime_error for a name the game has no level of.
int LevelIndex(const std::string& name);

}  // namespace bench_support
