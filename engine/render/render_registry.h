#pragma once
// The renderers and line renderers a drawing backend shows in a frame: every enabled
// renderer on an active, live object, in the order they were enabled.
#include <cstddef>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Renderer;

class RenderRegistry : public System {
 public:
  // The registry of the current engine.
  static RenderRegistry& Current();

  const std::vector<Renderer*>& Renderers() const { return m_renderers; }
  // Calls visit(T&) for each listed renderer of one kind (mesh renderers, line
  // renderers...), in list order.
  template <class T, class Visit>
  void ForEachRendererOf(Visit&& visit) const {
    for (Renderer* renderer : m_renderers)
      if (auto* typed = dynamic_cast<T*>(renderer)) visit(*typed);
  }

 private:
  friend class Renderer;
  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  // A renderer of a copy built ahead of use will join: room for it and for the others
  // prepared and not yet joined, so that they join without growing the list.
  void Prepare();

  // Raw pointers are safe: a renderer leaves the list in OnDisable, which the world
  // runs before it frees the component (its own teardown calls nothing afterwards).
  std::vector<Renderer*> m_renderers;
  std::size_t m_prepared = 0;  // prepared renderers still to join, as far as joins tell
};

}  // namespace engine
