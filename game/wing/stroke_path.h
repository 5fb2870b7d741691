#pragma once
// The path of a drawn stroke of a given length on the drawing pad, as a player who
// needs a long stroke draws it: from the bottom-left corner right along the bottom, up
// the right edge, then back left along the top, a little inside the pad's edges.
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/screen_rect.h"

// The corners of a stroke of about length canvas units (at least one pixel) on pad,
// which shows unitsPerPixel canvas units per pixel: its start, then each point where it
// turns or ends.
std::vector<glm::vec2> StrokePath(const engine::ScreenRect& pad, float unitsPerPixel, float length);
