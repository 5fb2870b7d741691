/*
 * Looks up the current engine's registry and keeps its renderer list free of duplicates, in the
 * order of adding.
 */
#include "engine/render/render_registry.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace engine {

RenderRegistry& RenderRegistry::Current() {
  auto* registry = Engine::Current().GetSystem<RenderRegistry>();
  if (!registry) throw std::logic_error("the engine has no render registry");
  return *registry;
}

void RenderRegistry::Add(Renderer& renderer) {
  if (std::find(m_renderers.begin(), m_renderers.end(), &renderer) == m_renderers.end())
    m_renderers.push_back(&renderer);
}

// Erasing keeps the order of the others, and a renderer that is not listed changes nothing.
void RenderRegistry::Remove(Renderer& renderer) { std::erase(m_renderers, &renderer); }

}  // namespace engine
