#pragma once
// The game's sounds: their names, their recipes (built from code, so that every run
// sounds the same and no asset is needed), and the engine hum that follows the plane.
class GameSounds {
 public:
  static constexpr const char* CLICK = "click";
  static constexpr const char* BOOST = "boost";
  static constexpr const char* RING = "ring";
  static constexpr const char* PARACHUTE = "parachute";
  static constexpr const char* SPLASH = "splash";
  static constexpr const char* CRASH = "crash";
  static constexpr const char* PASSENGER = "passenger";
  static constexpr const char* WIN = "win";
  static constexpr const char* LOSE = "lose";
  // The looping voice of the plane's engine.
  static constexpr const char* ENGINE = "engine";

  // The hum's pitch at standstill and its rise per unit of flight speed.
  static constexpr float HUM_IDLE_HZ = 55.0f;
  static constexpr float HUM_HZ_PER_SPEED = 1.3f;
  static constexpr float HUM_MAX_HZ = 400.0f;
  // The hum's share of change per degree of pitch: a dive makes the engine race, a
  // climb makes it labour.
  static constexpr float HUM_SHARE_PER_DEGREE = 0.004f;

  // Defines the game's sounds for every engine.
  static void Register();
  // Steers the engine hum from the plane's speed and pitch (degrees, nose down
  // positive); a plane that exploded, or a paused game, falls silent.
  static void Hum(float flightSpeed, float pitch, bool silent);
  static void Click();
};
