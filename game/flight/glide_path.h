#pragma once
// Which pitches glide onto a landing strip: flown straight at a steady pitch from where
// the plane is, its lowest point meets the strip's top between the strip's near and far
// ends. The pitch turns towards a new target gradually, so the straight glide starts
// about a lead distance further on.
#include <optional>

namespace GlidePath {

// Pitches in degrees, nose down positive; the steepest meets the near end.
struct Band {
  float steepest = 0.0f;
  float shallowest = 0.0f;
};

// `height` is how far the plane's lowest point is above the strip's top, `nearDistance`
// and `farDistance` how far ahead the strip's ends are. None when no pitch of at most
// `steepestTouchdown` meets the strip: the plane is not above it, or the strip is
// behind or too close.
std::optional<Band> Onto(float height, float nearDistance, float farDistance, float lead, float steepestTouchdown);

}  // namespace GlidePath
