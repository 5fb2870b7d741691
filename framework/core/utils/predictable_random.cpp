/*
 * Saves the generator's state in the initialiser list, before the body seeds it, so the destructor
 * restores the sequence from before the scope.
 */
#include "framework/core/utils/predictable_random.h"

namespace Vesko::Core::Utils {

PredictableRandom::PredictableRandom(std::int32_t initSeed) : m_savedState(engine::Random::GetState()) {
  engine::Random::InitState(static_cast<std::uint32_t>(initSeed));
}

PredictableRandom::~PredictableRandom() { engine::Random::SetState(m_savedState); }

}  // namespace Vesko::Core::Utils
