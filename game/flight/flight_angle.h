#pragma once
// How a stroke's length sets the plane's pitch: no length points the nose 80 degrees
// down, 1000 canvas units 50 degrees up, about 615 flies level; landing levels take a
// gentler pitch, the same divided by 2.5. Also what a pitch means to the player.
#include <string_view>

namespace FlightAngle {

constexpr float MAX_LENGTH = 1000.0f;
constexpr float DIVE_LIMIT = 80.0f;    // nose down, at no length
constexpr float CLIMB_LIMIT = -50.0f;  // nose up, at the longest stroke
constexpr float LANDING_DIVISOR = 2.5f;

// The pitch of a stroke of `length` canvas units (positive is nose down).
float ForLength(float length);
// The pitch the plane turns towards, gentler in a landing level.
float TargetForLength(float length, bool landing);
// The stroke length whose target pitch is `pitch`, within 0 to MAX_LENGTH.
float LengthForTarget(float pitch, bool landing);

// What a target pitch does: dive beyond 15 degrees nose down, level within 15 degrees,
// climb up to 30 degrees nose up, and stall beyond that. The flight controller reads
// the plane's pitch against the same bounds, and beyond 30 degrees nose down the plane
// dives steeply and gathers speed.
enum class Zone { Dive, Level, Climb, Stall };
constexpr float LEVEL_BAND = 15.0f;
constexpr float STALL_PITCH = -30.0f;
constexpr float STEEP_DIVE_PITCH = 30.0f;
Zone ZoneOf(float targetPitch);
std::string_view ZoneName(Zone zone);

}  // namespace FlightAngle
