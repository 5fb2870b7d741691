#pragma once
// The light a camera shows the world in: the sun (or the moon), its colour and where
// the sky shows its disc, the sky's colour at the horizon that distant surfaces fade
// into, and the colour the ground throws back onto faces turned down.
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/color.h"

namespace engine {

struct SkyLight {
  // Towards the sun from the scene, any length: its light and its disc in the sky. The
  // default stands low ahead of a view along +Z and to its right, in the picture.
  glm::vec3 toSun{0.207f, 0.096f, 0.974f};
  // The sun's light; its brightness is part of the colour (a moon is dim and blue).
  Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
  // The sky at the horizon and the fog's colour; without one the backdrop paler by a
  // haze of white is used.
  std::optional<Color> horizonColor;
  Color groundColor{0.42f, 0.40f, 0.36f, 1.0f};
};

}  // namespace engine
