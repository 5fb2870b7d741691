#pragma once
// The light a camera shows the world in: the sun (or the moon) and its colour, the
// sky's colour at the horizon that distant surfaces fade into, and the colour the
// ground throws back onto faces turned down.
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/color.h"

namespace engine {

struct SkyLight {
  // Towards the sun from the scene, any length; low suns light faces from the side.
  glm::vec3 toSun{-0.12f, 0.62f, -0.77f};
  // The sun's light; its brightness is part of the colour (a moon is dim and blue).
  Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
  // The sky at the horizon and the fog's colour; without one the backdrop paler by a
  // haze of white is used.
  std::optional<Color> horizonColor;
  Color groundColor{0.42f, 0.40f, 0.36f, 1.0f};
  // Where the sky shows the sun's (or moon's) disc and glow, when that is not towards
  // the sun itself: a low sun or a moon ahead of the view while the light comes from
  // behind, so that shadows fall where they are seen.
  std::optional<glm::vec3> discDirection;
};

}  // namespace engine
