#include "engine/desktop/frame_time_overlay.h"

#include <imgui.h>
#include <cstdio>

namespace engine::desktop {

void DrawFrameTimeOverlay(const FrameTimeStats& stats) {
  char text[96];
  std::snprintf(text, sizeof text, "%.0f fps  %.1f ms  (longest %.1f ms)", stats.FramesPerSecond(),
                stats.MillisecondsPerFrame(), stats.LongestMilliseconds());
  // On the foreground list: above every tool window, and never in the way of a click.
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  const ImVec2 size = ImGui::CalcTextSize(text);
  const ImVec2 padding{6.0f, 4.0f};
  constexpr float MARGIN = 8.0f;
  // In the bottom-left corner: the game keeps its buttons along the top (the sound
  // switch, restart) and its drawing pad's strokes away from the very corner.
  const ImVec2 min{MARGIN, ImGui::GetIO().DisplaySize.y - MARGIN - size.y - 2.0f * padding.y};
  const ImVec2 max{min.x + size.x + 2.0f * padding.x, min.y + size.y + 2.0f * padding.y};
  draw->AddRectFilled(min, max, IM_COL32(0, 0, 0, 150), 4.0f);
  draw->AddText({min.x + padding.x, min.y + padding.y}, IM_COL32(255, 255, 255, 255), text);
}

}  // namespace engine::desktop
