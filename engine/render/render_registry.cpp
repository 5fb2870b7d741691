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
  if (std::find(m_renderers.begin(), m_renderers.end(), &renderer) != m_renderers.end()) return;
  m_renderers.push_back(&renderer);
  // Any renderer joining counts against the prepared ones: the room stays enough for
  // them, and copies that are dropped unused leave no room behind for long.
  if (m_prepared > 0) --m_prepared;
}

void RenderRegistry::Prepare() { m_renderers.reserve(m_renderers.size() + ++m_prepared); }

// Erasing keeps the order of the others, and a renderer that is not listed changes nothing.
void RenderRegistry::Remove(Renderer& renderer) { std::erase(m_renderers, &renderer); }

}  // namespace engine
