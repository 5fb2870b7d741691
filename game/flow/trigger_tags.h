#pragma once
// The tags of a level's trigger volumes, as level files give them and the flight
// controller tells them apart.
#include <string_view>

namespace TriggerTag {

inline constexpr std::string_view WATER = "Water";
inline constexpr std::string_view ROCK = "Rock";
inline constexpr std::string_view WALL = "wall";
inline constexpr std::string_view RING = "Ring";
inline constexpr std::string_view CYLINDER = "Cylinder";
inline constexpr std::string_view FINISH = "Finish";
inline constexpr std::string_view LANDING_STRIP = "LandingStrip";

}  // namespace TriggerTag
