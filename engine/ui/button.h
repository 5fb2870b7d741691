#pragma once
// A clickable user-interface object. Clicks come from the primary pointer: pressed and
// released on the same button, delivered by the UI system between frames. Graphics on
// the button's own object are tinted by its state (normal, pressed, not interactable).
// A panel's main button (m_submit) is clicked by the submit key (Space or Enter) too.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {

class Button : public Component {
 public:
  using ListenerId = std::uint64_t;

  static void DescribeFields(FieldBuilder<Button>& f) {
    f.Add("m_interactable", &Button::m_interactable)
        .Add("m_normalColor", &Button::m_normalColor)
        .Add("m_pressedColor", &Button::m_pressedColor)
        .Add("m_disabledColor", &Button::m_disabledColor)
        .Add("m_submit", &Button::m_submit);
  }

  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool interactable);

  // Listeners run in the order added. Throws std::invalid_argument for an empty one.
  ListenerId AddClickListener(std::function<void()> listener);
  // Returns false when no listener has this id (any more).
  bool RemoveClickListener(ListenerId id);
  void RemoveAllListeners() { m_listeners.clear(); }
  std::size_t ListenerCount() const { return m_listeners.size(); }

  // Runs the listeners as a pointer click does. A listener that throws is logged and
  // the others still run; listeners added during a click wait for the next one.
  void Click();

  // Active, enabled, interactable and on an enabled canvas: a pointer click reaches it.
  bool IsClickable() const;
  // The submit key clicks it while it is clickable.
  bool Submits() const { return m_submit; }
  void SetSubmits(bool submits) { m_submit = submits; }
  // The pointer went down on this button and is still held.
  bool IsPressed() const { return m_pressed; }
  // The tint of the graphics on this object for the current state.
  Color CurrentTint() const;

 protected:
  void OnDisable() override { m_pressed = false; }

 private:
  friend class UISystem;
  void SetPressed(bool pressed) { m_pressed = pressed; }

  struct Listener {
    ListenerId id;
    std::function<void()> call;
  };

  bool m_interactable = true;
  bool m_submit = false;
  Color m_normalColor = Color::White();
  Color m_pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color m_disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  std::vector<Listener> m_listeners;
  ListenerId m_nextListenerId = 1;
  bool m_pressed = false;
};

}  // namespace engine
