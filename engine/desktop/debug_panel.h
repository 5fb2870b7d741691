#pragma once
// The in-game debug options panel, drawn with Dear ImGui: the registered options by
// category (choices as combo boxes, numbers, switches, texts, operations as buttons)
// and a system-information page. Draw it between ImGui::NewFrame and ImGui::Render.
#include <string>
#include <vector>

#include "engine/debug/debug_options.h"

namespace engine::desktop {

class DebugPanel {
 public:
  static constexpr const char* WINDOW_NAME = "Debug options";

  bool IsOpen() const { return m_open; }
  void SetOpen(bool open) { m_open = open; }
  void Toggle() { m_open = !m_open; }

  // backend: lines about the window and renderer shown first on the information page.
  void Draw(const DebugOptions& options, const std::vector<DebugInfoLine>& backend);

 private:
  void DrawOptions(const DebugOptions& options);
  void DrawEntry(const DebugEntry& entry);
  void DrawText(const DebugOption& option, const DebugText& text);
  static void DrawSystemInfo(const DebugOptions& options, const std::vector<DebugInfoLine>& backend);

  bool m_open = false;
  // The text field being typed in keeps its own text until it is left.
  const DebugOption* m_editing = nullptr;
  std::string m_editText;
};

}  // namespace engine::desktop
