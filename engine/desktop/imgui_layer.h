#pragma once
// Dear ImGui on the game's window: its context, the SDL2 and OpenGL 3 backends, and
// one ImGui frame per game frame, drawn over the game.
#include <SDL.h>
#include <filesystem>

#include "engine/desktop/desktop_window.h"

namespace engine::desktop {

class ImGuiLayer {
 public:
  // fontFile: the TrueType font of the tools' text; ImGui's own font when unreadable.
  ImGuiLayer(const DesktopWindow& window, const std::filesystem::path& fontFile);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  void ProcessEvent(const SDL_Event& event);
  // The mouse is over a tool window or dragging in one: the game should not see it.
  bool WantsMouse() const;
  // A text field has the keyboard.
  bool WantsText() const;

  void BeginFrame();
  void EndFrame();
};

}  // namespace engine::desktop
