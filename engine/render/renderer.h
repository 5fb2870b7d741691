#pragma once
// Base of every component that shows something: its materials, its enabled flag (the
// component's own) and its world-space axis-aligned bounds. Enabled renderers on
// active objects are listed by the RenderRegistry, which a drawing backend walks.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"

namespace engine {

class Renderer : public Component {
 public:
  // The box enclosing what is shown, in world space: the local bounds carried through
  // the object's transform (position, rotation and scale). Nothing to show gives a
  // zero-size box at the object's position.
  Bounds GetBounds() const;

  // Materials by reference: a change to one shows on every renderer that holds it.
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return m_materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) { m_materials = std::move(materials); }
  // The first material, or nullptr.
  std::shared_ptr<Material> SharedMaterial() const;
  // Replaces the first material (adds it when there is none).
  void SetSharedMaterial(std::shared_ptr<Material> material);

 protected:
  // Scene data: "materials", an array of material names.
  template <class Self>
  static void DescribeRendererFields(FieldBuilder<Self>& f) {
    f.Add("materials", &Renderer::m_materials);
  }

  // Bounds of what is shown, or nothing. In the object's space unless LocalBoundsAreWorld.
  virtual std::optional<Bounds> LocalBounds() const = 0;
  virtual bool LocalBoundsAreWorld() const { return false; }

  // Registration with the registry; subclasses that override these call them.
  void OnEnable() override;
  void OnDisable() override;
  void OnStocked() override;

 private:
  std::vector<std::shared_ptr<Material>> m_materials;
};

}  // namespace engine
