#include "engine/desktop/imgui_layer.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <system_error>

#include "engine/desktop/gl.h"

namespace engine::desktop {

namespace {

constexpr float TOOL_FONT_PIXELS = 16.0f;

}  // namespace

ImGuiLayer::ImGuiLayer(const DesktopWindow& window, const std::filesystem::path& fontFile) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Tool windows start where the code puts them; nothing is written next to the game.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  std::error_code error;
  if (std::filesystem::is_regular_file(fontFile, error))
    io.Fonts->AddFontFromFileTTF(fontFile.string().c_str(), TOOL_FONT_PIXELS);
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 6.0f;
  style.FrameRounding = 4.0f;
  style.ScrollbarSize = 18.0f;
  style.TouchExtraPadding = {2.0f, 2.0f};
  if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.Context()) || !ImGui_ImplOpenGL3_Init(GLSL_VERSION_LINE)) {
    ImGui::DestroyContext();
    throw WindowError("the debug tools cannot start on this OpenGL context");
  }
}

// The backends keep their state in the context, so it goes last.
ImGuiLayer::~ImGuiLayer() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::ProcessEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

// ImGui updates this flag in NewFrame, so it reflects the latest BeginFrame.
bool ImGuiLayer::WantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }

bool ImGuiLayer::WantsText() const { return ImGui::GetIO().WantTextInput; }

void ImGuiLayer::BeginFrame() {
  // The SDL2 backend supplies the display size and elapsed time that ImGui::NewFrame reads, so the
  // backends go first.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
  ImGui::Render();
  // With no tool window open there is nothing to draw, and the backend would still save
  // and restore the context's whole state around nothing.
  ImDrawData* drawn = ImGui::GetDrawData();
  if (drawn->CmdListsCount > 0) ImGui_ImplOpenGL3_RenderDrawData(drawn);
}

}  // namespace engine::desktop
