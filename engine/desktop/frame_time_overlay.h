#pragma once
// The small frame-time readout (F3): frames per second and milliseconds per frame,
// drawn with Dear ImGui in the window's bottom-left corner, above everything else (the
// game's buttons are along the top).
#include "engine/desktop/frame_time_stats.h"

namespace engine::desktop {

void DrawFrameTimeOverlay(const FrameTimeStats& stats);

}  // namespace engine::desktop
