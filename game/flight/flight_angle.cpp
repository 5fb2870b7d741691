/*
 * Maps a stroke's length to a pitch along a straight line, clamped at both ends, and back again,
 * and sorts target pitches into zones.
 */
#include "game/flight/flight_angle.h"

#include <algorithm>

namespace FlightAngle {

float ForLength(float length) {
  return DIVE_LIMIT + (CLIMB_LIMIT - DIVE_LIMIT) * std::clamp(length / MAX_LENGTH, 0.0f, 1.0f);
}

float TargetForLength(float length, bool landing) {
  const float pitch = ForLength(length);
  return landing ? pitch / LANDING_DIVISOR : pitch;
}

// Undoes TargetForLength: when landing, pitch 6 becomes 15, and (15 - 80) / -130 = 0.5 gives
// length 500.
float LengthForTarget(float pitch, bool landing) {
  const float unscaled = landing ? pitch * LANDING_DIVISOR : pitch;
  return std::clamp((unscaled - DIVE_LIMIT) / (CLIMB_LIMIT - DIVE_LIMIT), 0.0f, 1.0f) * MAX_LENGTH;
}

Zone ZoneOf(float targetPitch) {
  // Tested from nose down to nose up; exactly 15 and -15 are level, -30 still climbs.
  if (targetPitch > LEVEL_BAND) return Zone::Dive;
  if (targetPitch >= -LEVEL_BAND) return Zone::Level;
  if (targetPitch >= STALL_PITCH) return Zone::Climb;
  return Zone::Stall;
}

std::string_view ZoneName(Zone zone) {
  switch (zone) {
    case Zone::Dive:
      return "Dive";
    case Zone::Level:
      return "Level";
    case Zone::Climb:
      return "Climb";
    case Zone::Stall:
      return "Stall!";
  }
  return "";
}

}  // namespace FlightAngle
