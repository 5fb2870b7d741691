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
  // In the top-right corner: the game keeps its sound switch in the top-left one.
  const ImVec2 max{ImGui::GetIO().DisplaySize.x - MARGIN, MARGIN + size.y + 2.0f * padding.y};
  const ImVec2 min{max.x - size.x - 2.0f * padding.x, MARGIN};
  draw->AddRectFilled(min, max, IM_COL32(0, 0, 0, 150), 4.0f);
  draw->AddText({min.x + padding.x, min.y + padding.y}, IM_COL32(255, 255, 255, 255), text);
}

}  // namespace engine::desktop
