#pragma once
// The game scene's effect numbers: indices into the game manager's m_templateExplosion
// (GameManager::Explosion picks one by the loss, and the journal's "explosion" event
// names it) and m_smoke lists (GameManager::SmokeWing takes one).
#include <cstddef>

namespace ExplosionEffect {

inline constexpr int SPLASH = 0;  // into water
inline constexpr int CRASH = 1;   // into anything hard: rock, the ground, a landing strip too steeply
inline constexpr std::size_t COUNT = 2;

}  // namespace ExplosionEffect

namespace SmokeEffect {

inline constexpr int CLIMB = 0;       // nose up beyond the stall pitch
inline constexpr int STEEP_DIVE = 1;  // nose down beyond the steep dive pitch
inline constexpr int BOOST = 2;       // sustained level flight, which earns a speed bonus
inline constexpr int CRUISE = 3;      // any other flight
inline constexpr std::size_t COUNT = 4;

}  // namespace SmokeEffect
