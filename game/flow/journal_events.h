#pragma once
// The types of the run journal's events that the game records, as the run report and
// the level verifier read them.
#include <string_view>

namespace GameEvent {

inline constexpr std::string_view STROKE = "stroke";  // {"length", "points"}
inline constexpr std::string_view START = "start";
inline constexpr std::string_view WIN = "win";             // {"allLevelsFlown", "planeUnlocked", "stars"}
inline constexpr std::string_view GAME_OVER = "gameOver";  // {"reason"}
inline constexpr std::string_view SCENE_RELOAD = "sceneReload";
inline constexpr std::string_view EXPLOSION = "explosion";         // {"effect"}
inline constexpr std::string_view PARACHUTIST = "parachutist";     // {"template"}
inline constexpr std::string_view PASSENGER = "passenger";         // {"count", "yaw"}
inline constexpr std::string_view TRIGGER_ENTER = "triggerEnter";  // {"tag", "object"}
inline constexpr std::string_view TRIGGER_LEAVE = "triggerLeave";  // {"tag", "object"}
inline constexpr std::string_view PAUSE = "pause";
inline constexpr std::string_view RESUME = "resume";
inline constexpr std::string_view QUIT = "quit";  // the player asked to quit: the run ends after this frame

}  // namespace GameEvent
