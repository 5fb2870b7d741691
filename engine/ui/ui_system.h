#pragma once
// The user-interface subsystem: knows the enabled canvases, turns the primary pointer
// into button clicks before each frame's callbacks, and lists what to draw.
//
// A press picks the topmost click target under the pointer (the last drawn: the
// highest canvas sorting order, then the latest in hierarchy order). Targets are
// buttons and graphics that catch clicks; a target's button is the nearest one on its
// object or above it. Releasing over the same button clicks it once, provided it is
// still clickable; releasing elsewhere clicks nothing. The submit key (Input::
// SubmitPressed) clicks the topmost clickable button marked to submit. When the screen
// turns (landscape to portrait or back), the enabled landscape layouts are woken.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/landscape_layout.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class UISystem final : public System {
 public:
  // The current engine's UI system, or nullptr without an engine.
  static UISystem* Find();

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // For the layouts' enable and disable hooks.
  void AddLayout(LandscapeLayout& layout);
  void RemoveLayout(LandscapeLayout& layout);
  // Enabled canvases by sorting order, equal orders in the order they were enabled;
  // valid until the next call.
  const std::vector<Canvas*>& CanvasesInDrawOrder() const;

  // The button a click at this screen point goes to, or nullptr.
  Button* ButtonAt(glm::vec2 point) const;
  // The clickable button the submit key clicks: of those that submit, the one drawn
  // last (the topmost).
  Button* SubmitButton() const;
  // What to draw, canvas by canvas; valid until the next call, which reuses its storage.
  const std::vector<CanvasDrawList>& BuildDrawLists() const;

  void BeforeFrame() override;

 private:
  std::vector<Ref<Canvas>> m_canvases;
  std::vector<LandscapeLayout*> m_layouts;  // enabled, so alive
  bool m_landscape = false;                 // the screen's shape at the last frame
  Ref<Button> m_pressed;
  // The answers of the last calls, kept so that drawing a frame allocates nothing.
  mutable std::vector<Canvas*> m_drawOrder;
  mutable std::vector<CanvasDrawList> m_drawLists;
};

}  // namespace engine
