#pragma once
// The preferences keys of the player's progress: the level to play, the level number
// shown, the plane model, and how many plane models have been unlocked.
inline constexpr const char* LEVEL_KEY = "Level";
inline constexpr const char* TEXT_LEVEL_KEY = "TextLevel";
inline constexpr const char* PLANE_KEY = "Plane";
inline constexpr const char* PLANES_UNLOCKED_KEY = "PlanesUnlocked";
