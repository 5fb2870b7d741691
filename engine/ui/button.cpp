/*
 * Keeps a button's click listeners and the state behind its tint and its readiness for clicks.
 * Click walks a copy of the listener list but checks the live list before each call, so the ids
 * tie the two together. IsClickable looks beyond the button itself, to the canvas reached through
 * its UIRect.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void Button::SetInteractable(bool interactable) {
  m_interactable = interactable;
  // Drops a press under way, so the button does not come back as pressed when made interactable
  // again.
  if (!interactable) m_pressed = false;
}

Button::ListenerId Button::AddClickListener(std::function<void()> listener) {
  if (!listener) throw std::invalid_argument("a click listener needs a callable");
  // Ids only count up, so an old id cannot remove a later listener.
  const ListenerId id = m_nextListenerId++;
  m_listeners.push_back({id, std::move(listener)});
  return id;
}

bool Button::RemoveClickListener(ListenerId id) {
  return std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; }) > 0;
}

void Button::Click() {
  // A listener may add or remove listeners, or destroy the button: run those present
  // now that are still present, while the button lives.
  const std::shared_ptr<Component> keepAlive = shared_from_this();
  // The copy also keeps a callable alive while it removes itself from m_listeners.
  const std::vector<Listener> snapshot = m_listeners;
  for (const Listener& listener : snapshot) {
    if (IsDestroyed()) return;
    const bool stillThere =
        std::any_of(m_listeners.begin(), m_listeners.end(), [&](const Listener& l) { return l.id == listener.id; });
    if (!stillThere) continue;
    try {
      listener.call();
    } catch (const std::exception& e) {
      Log::Error(std::string("exception in click listener: ") + e.what(), this);
    }
  }
}

// A button without a UIRect, or whose rectangle has no canvas, is not clickable.
bool Button::IsClickable() const {
  if (!m_interactable || !IsActiveAndEnabled()) return false;
  const UIRect* rect = Owner().GetComponent<UIRect>().Get();
  const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  return canvas && canvas->IsActiveAndEnabled();
}

Color Button::CurrentTint() const {
  if (!m_interactable) return m_disabledColor;
  return m_pressed ? m_pressedColor : m_normalColor;
}

}  // namespace engine
