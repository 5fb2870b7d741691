/*
 * Turns a height and the runs left to a strip's two ends into a range of pitches by arctangent, or
 * nothing when none fits.
 */
#include "game/flight/glide_path.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace GlidePath {

namespace {
float DegreesDown(float drop, float run) { return glm::degrees(std::atan2(drop, run)); }
}  // namespace

std::optional<Band> Onto(float height, float nearDistance, float farDistance, float lead, float steepestTouchdown) {
  const float nearRun = nearDistance - lead;
  const float farRun = farDistance - lead;
  if (height <= 0.0f || farRun <= 0.0f) return std::nullopt;
  Band band;
  band.shallowest = DegreesDown(height, farRun);
  // Once the lead reaches past the near end, only the cap bounds the steep side.
  band.steepest = nearRun > 0.0f ? std::min(DegreesDown(height, nearRun), steepestTouchdown) : steepestTouchdown;
  if (band.shallowest > band.steepest) return std::nullopt;
  return band;
}

}  // namespace GlidePath
