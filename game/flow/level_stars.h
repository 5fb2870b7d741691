#pragma once
// A level's stars, one to three for a win: one for the win, a second for passing at
// least half of the level's rings, a third for passing every ring (a level without
// rings gives all three). The best of each level is kept in the preferences store
// under "Stars.NAME", NAME being the name of the level's template file.
#include <string>

#include "engine/core/object.h"

namespace LevelStars {

constexpr int MOST = 3;

int For(int ringsPassed, int ringCount);
std::string Key(const std::string& levelName);
// The best stored for the level, 0 when none; a stored value that is no number of
// stars (an integer from 0 to 3) is reported as a warning about context and
// read as 0.
int Best(const std::string& levelName, const engine::Object* context);
// Filled and empty stars, "★★☆".
std::string Text(int stars);

}  // namespace LevelStars
