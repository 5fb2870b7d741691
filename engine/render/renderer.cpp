/*
 * Turns a subclass's local bounds into a world-space box, and ties enabling, disabling and
 * stocking to the current registry.
 */
#include "engine/render/renderer.h"

#include "engine/core/transform.h"
#include "engine/render/render_registry.h"

namespace engine {

Bounds Renderer::GetBounds() const {
  const std::optional<Bounds> local = LocalBounds();
  if (!local) return Bounds(GetTransform().Position(), glm::vec3(0.0f));
  // Transforming these too would apply the object's placement twice.
  if (LocalBoundsAreWorld()) return *local;
  return local->Transformed(GetTransform().LocalToWorld());
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
  return m_materials.empty() ? nullptr : m_materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  // A null argument is stored as an entry; later materials keep their places.
  if (m_materials.empty())
    m_materials.push_back(std::move(material));
  else
    m_materials.front() = std::move(material);
}

void Renderer::OnEnable() { RenderRegistry::Current().Add(*this); }

// An override that skips this leaves the registry a dangling pointer once the component is freed.
void Renderer::OnDisable() { RenderRegistry::Current().Remove(*this); }
void Renderer::OnStocked() { RenderRegistry::Current().Prepare(); }

}  // namespace engine
