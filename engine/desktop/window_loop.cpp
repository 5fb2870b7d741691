#include "engine/desktop/window_loop.h"

#include <imgui.h>
#include <chrono>

#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/debug/debug_options.h"
#include "engine/desktop/audio_device.h"
#include "engine/desktop/debug_panel.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/font_atlas.h"
#include "engine/desktop/frame_pacer.h"
#include "engine/desktop/frame_renderer.h"
#include "engine/desktop/frame_time_overlay.h"
#include "engine/desktop/frame_time_stats.h"
#include "engine/desktop/imgui_layer.h"
#include "engine/desktop/pointer_input.h"
#include "engine/desktop/screenshot.h"
#include "engine/desktop/touch_gestures.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>
#endif

namespace engine::desktop {

namespace {

using Clock = std::chrono::steady_clock;

int TargetFrameRate() {
  const int asked = Time::TargetFrameRate();
  return asked > 0 ? asked : Time::kSteadyFrameRate;
}

// Everything the loop owns while the window is open.
class WindowSession {
 public:
  WindowSession(Engine& engine, const WindowLoopConfig& config)
      : m_engine(engine),
        m_config(config),
        // A replay's run keeps the replay's pixels: high density only for the player's window.
        m_kept(config.keepPlacement ? StoredPlacement(engine.GetPrefs(), DesktopWindow::DisplayBounds())
                                    : std::nullopt),
        m_window(config.title, m_kept ? m_kept->width : config.width, m_kept ? m_kept->height : config.height,
                 !config.fixedSize, config.pointerFromDevices,
                 m_kept ? std::optional<glm::ivec2>({m_kept->x, m_kept->y}) : std::nullopt),
        m_renderer(config.fontFile.empty() ? FontCache::DefaultFile() : config.fontFile, engine.Config().assetsDir),
        m_tools(m_window, config.fontFile.empty() ? FontCache::DefaultFile() : config.fontFile) {
    UpdateScreenSize();
    if (auto* audio = m_engine.GetSystem<AudioSystem>()) audio->AddSink(m_audio);
  }
  ~WindowSession() {
    if (auto* audio = m_engine.GetSystem<AudioSystem>()) audio->RemoveSink(m_audio);
  }
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // Blocks until the loop ends (native builds).
  long Run() {
    while (RunFrame()) WaitForNextFrame();
    if (m_config.keepPlacement && !m_window.FullScreen()) StorePlacement(m_engine.GetPrefs(), m_window.Placement());
    return m_frames;
  }

  // One turn of the loop: the devices read, one frame run, drawn and presented. False
  // once the loop has ended (its frames run, the window closed or Escape pressed).
  bool RunFrame() {
    if (Ended()) return false;
    ReadEvents();
    if (m_quit) return false;
    StepEngine();
    Draw();
    if (m_config.screenshot && m_config.frames && m_frames == *m_config.frames)
      WritePng(ReadFramebuffer(m_window.DrawableSize()), *m_config.screenshot);
    m_window.Present();
    return !Ended();
  }

  // As many frames of a fixed-time run as fit in budget of wall time (at least one),
  // drawn once: a scripted run in the browser goes as fast as the page can while the
  // page still shows it. False once the loop has ended.
  bool RunFrames(std::chrono::duration<double> budget) {
    if (Ended()) return false;
    ReadEvents();
    if (m_quit) return false;
    const Clock::time_point start = Clock::now();
    do StepEngine();
    while (!Ended() && Clock::now() - start < budget);
    Draw();
    m_window.Present();
    return !Ended();
  }

  // Whether a display refresh should run a frame: not before three quarters of the
  // target frame period passed, so that a 120 Hz display still plays at 60 frames.
  bool FrameDue() const {
    return m_config.fixedFrameTime || m_frames == 0 ||
           std::chrono::duration<double>(Clock::now() - m_last).count() >= 0.75 / TargetFrameRate();
  }

  long Frames() const { return m_frames; }
  const WindowLoopConfig& Config() const { return m_config; }

 private:
  bool Ended() const {
    return m_quit || m_engine.device.quitRequested || (m_config.frames && m_frames >= *m_config.frames);
  }

  void StepEngine() {
    if (m_config.beforeFrame) m_config.beforeFrame(m_engine);
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - m_last).count();
    m_last = now;
    if (m_frames > 0) m_stats.Add(elapsed);
    m_engine.Frame(m_config.fixedFrameTime || m_frames == 0 ? Time::kSteadyFrameSeconds : elapsed);
    ++m_frames;
  }

  void WaitForNextFrame() {
    const int rate = TargetFrameRate();
    m_window.SyncToDisplay(rate);
    m_pacer.Wait(rate);
  }

  // On a dense display the drawable can have more pixels than the window has units, so the pointer
  // is given both sizes.
  void UpdateScreenSize() {
    const glm::ivec2 drawable = m_window.DrawableSize();
    m_engine.device.SetScreenSize(drawable.x, drawable.y);
    m_pointer.SetWindowSize(m_window.WindowSize(), drawable);
  }

  void ReadEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      m_tools.ProcessEvent(event);
      switch (event.type) {
        case SDL_QUIT:
          m_quit = true;
          break;
        case SDL_WINDOWEVENT:
          OnWindowEvent(event.window);
          break;
        case SDL_KEYDOWN:
          OnKey(event.key);
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
          if (m_gestures.Handle(event)) m_panel.Toggle();
          break;
        default:
          break;
      }
      if (!m_config.pointerFromDevices) continue;
      // Pointer events over a tool window belong to the tool, not to the game.
      if (m_tools.WantsMouse())
        m_pointer.Release(m_engine.device);
      else
        m_pointer.Handle(event, m_engine.device);
    }
  }

  void OnWindowEvent(const SDL_WindowEvent& window) {
    if (window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
    // The window's focus is the application's, unless a replay drives the devices.
    if (!m_config.pointerFromDevices) return;
    if (window.event == SDL_WINDOWEVENT_FOCUS_LOST) m_engine.device.SetFocus(false);
    if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED) m_engine.device.SetFocus(true);
  }

  void OnKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    // The back key: the game decides what it means (it pauses); closing quits.
    if (key.keysym.sym == SDLK_ESCAPE && !m_tools.WantsText()) m_engine.device.PressBack();
    if (key.keysym.sym == SDLK_F1) m_panel.Toggle();
    if (key.keysym.sym == SDLK_F3) m_showFrameTimes = !m_showFrameTimes;
    const bool altEnter =
        (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
    if (key.keysym.sym == SDLK_F11 || altEnter) m_window.SetFullScreen(!m_window.FullScreen());
    // Space or Enter presses the shown panel's main button, unless a replay drives the
    // devices or a tool takes the text.
    const bool submit =
        key.keysym.sym == SDLK_SPACE || key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    if (submit && !altEnter && m_config.pointerFromDevices && !m_tools.WantsText()) m_engine.device.PressSubmit();
    if (key.keysym.sym == SDLK_m && !m_tools.WantsText()) Audio::SetMuted(!Audio::Muted());
  }

  std::vector<DebugInfoLine> BackendInfo() const {
    return {{"Video driver", m_window.VideoDriver()},
            {"OpenGL", m_window.GlVersion()},
            {"Renderer", m_window.GlRenderer()},
            {"Window", std::to_string(m_window.DrawableSize().x) + " x " + std::to_string(m_window.DrawableSize().y)},
            {"Frame rate", std::to_string(TargetFrameRate()) + " fps asked"},
            {"Audio", std::string(m_audio->DriverName()) + ", " + std::to_string(m_audio->QueuedFrames()) +
                          " frames queued" + (Audio::Muted() ? ", muted" : "")},
            {"Dear ImGui", ImGui::GetVersion()}};
  }

  void Draw() {
    m_renderer.Render(m_window.DrawableSize());
    // The overlay and the panel must be drawn between BeginFrame and EndFrame, and after the
    // renderer so that they lie on top.
    m_tools.BeginFrame();
    if (m_showFrameTimes) DrawFrameTimeOverlay(m_stats);
    // The info lines are built only for an open panel, which saves making the strings in every
    // frame.
    m_panel.Draw(DebugOptions::Current(), m_panel.IsOpen() ? BackendInfo() : std::vector<DebugInfoLine>{});
    m_tools.EndFrame();
  }

  Engine& m_engine;
  // A copy: in the browser the session outlives the call that started it.
  const WindowLoopConfig m_config;
  const std::optional<WindowPlacement> m_kept;
  DesktopWindow m_window;
  std::shared_ptr<AudioDevice> m_audio = std::make_shared<AudioDevice>();
  FrameRenderer m_renderer;
  ImGuiLayer m_tools;
  PointerInput m_pointer;
  TouchGestures m_gestures;
  DebugPanel m_panel;
  FrameTimeStats m_stats;
  FramePacer m_pacer;
  bool m_showFrameTimes = false;
  bool m_quit = false;
  long m_frames = 0;
  Clock::time_point m_last = Clock::now();
};

}  // namespace

long RunWindowLoop(Engine& engine, const WindowLoopConfig& config) {
  WindowSession session(engine, config);
  return session.Run();
}

#ifdef __EMSCRIPTEN__

namespace {

// Wall time a scripted run spends on frames per display refresh before it draws.
constexpr std::chrono::milliseconds SCRIPTED_BUDGET{12};

struct BrowserLoop {
  std::unique_ptr<WindowSession> session;
  std::function<void(WindowRunResult)> ended;
};

// The page's one loop. Once it ended it stays, so that the canvas keeps showing the
// run's last frame for as long as the page is open.
std::unique_ptr<BrowserLoop>& PageLoop() {
  static std::unique_ptr<BrowserLoop> loop;
  return loop;
}

void EndBrowserLoop(BrowserLoop& loop, WindowRunResult result) {
  emscripten_cancel_main_loop();
  result.frames = loop.session->Frames();
  std::function<void(WindowRunResult)> ended = std::move(loop.ended);
  ended(std::move(result));
}

void BrowserFrame(void* data) {
  BrowserLoop& loop = *static_cast<BrowserLoop*>(data);
  WindowSession& session = *loop.session;
  WindowRunResult result;
  try {
    if (!session.FrameDue()) return;
    if (session.Config().fixedFrameTime ? session.RunFrames(SCRIPTED_BUDGET) : session.RunFrame()) return;
  } catch (...) {
    result = WindowRunResultOf(std::current_exception());
  }
  EndBrowserLoop(loop, std::move(result));
}

}  // namespace

void StartWindowLoop(Engine& engine, const WindowLoopConfig& config, std::function<void(WindowRunResult)> ended) {
  PageLoop().reset();
  std::unique_ptr<WindowSession> session;
  try {
    session = std::make_unique<WindowSession>(engine, config);
  } catch (...) {
    ended(WindowRunResultOf(std::current_exception()));
    return;
  }
  PageLoop() = std::make_unique<BrowserLoop>(BrowserLoop{std::move(session), std::move(ended)});
  // 0 frames per second: the browser's display refresh (requestAnimationFrame) paces
  // the loop; false: this call returns, and the page keeps running the loop.
  emscripten_set_main_loop_arg(BrowserFrame, PageLoop().get(), 0, false);
}

#endif

}  // namespace engine::desktop
