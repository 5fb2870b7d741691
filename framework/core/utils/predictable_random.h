#pragma once
// A scope in which the engine's random numbers repeat: construction saves the
// generator's state and seeds it, destruction puts the saved state back, so the
// sequence outside the scope goes on as if the scope had not happened. Scopes nest;
// they end in reverse order of creation, on the main thread.
#include <cstdint>

#include "engine/core/random.h"

namespace Vesko::Core::Utils {

class PredictableRandom {
 public:
  explicit PredictableRandom(std::int32_t initSeed);
  ~PredictableRandom();
  PredictableRandom(const PredictableRandom&) = delete;
  PredictableRandom& operator=(const PredictableRandom&) = delete;

 private:
  const engine::Random::State m_savedState;
};

}  // namespace Vesko::Core::Utils
