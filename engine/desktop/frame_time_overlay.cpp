#include "engine/desktop/frame_time_overlay.h"

#include <imgui.h>

namespace engine::desktop {

void DrawFrameTimeOverlay(const FrameTimeStats& stats) {
  ImGui::SetNextWindowPos({8.0f, 8.0f}, ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.55f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
  if (ImGui::Begin("Frame times", nullptr, flags))
    ImGui::Text("%.0f fps  %.1f ms  (longest %.1f ms)", stats.FramesPerSecond(), stats.MillisecondsPerFrame(),
                stats.LongestMilliseconds());
  ImGui::End();
}

}  // namespace engine::desktop
