/*
 * Clone copies setting by setting, so a field added to Material needs a line here.
 */
#include "engine/render/material.h"

namespace engine {

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(m_color);
  copy->SetName(Name());
  copy->m_unlit = m_unlit;
  copy->m_water = m_water;
  copy->m_faceted = m_faceted;
  return copy;
}

}  // namespace engine
