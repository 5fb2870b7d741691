#include "engine/render/material.h"

namespace engine {

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(m_color);
  copy->SetName(Name());
  copy->m_unlit = m_unlit;
  copy->m_water = m_water;
  return copy;
}

}  // namespace engine
