/*
 * Turns ring counts into stars, and reads and draws the best stored result.
 */
#include "game/flow/level_stars.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace LevelStars {

// Doubling passed avoids rounding half of an odd count: of 5 rings, 2 give one star, 3 give two
// and 5 give three.
int For(int ringsPassed, int ringCount) {
  if (ringCount <= 0) return MOST;
  const int passed = std::clamp(ringsPassed, 0, ringCount);
  return 1 + (passed * 2 >= ringCount ? 1 : 0) + (passed == ringCount ? 1 : 0);
}

std::string Key(const std::string& levelName) { return "Stars." + levelName; }

int Best(const std::string& levelName, const engine::Object* context) {
  const std::string key = Key(levelName);
  if (!engine::Prefs::HasKey(key)) return 0;
  // A text under the key reads as neither default.
  const int stored = engine::Prefs::GetInt(key, -1);
  // A text yields -1 and then -2, so it fails the comparison; a stored number must still lie in
  // range.
  if (stored == engine::Prefs::GetInt(key, -2) && stored >= 0 && stored <= MOST) return stored;
  engine::Log::Warning("stored \"" + key + "\" is not a number of stars (an integer from 0 to " + std::to_string(MOST) +
                           "); read as none",
                       context);
  return 0;
}

// The result has three characters whatever the count; anything above 3 fills them all.
std::string Text(int stars) {
  std::string text;
  for (int i = 0; i < MOST; ++i) text += i < stars ? "\u2605" : "\u2606";
  return text;
}

}  // namespace LevelStars
