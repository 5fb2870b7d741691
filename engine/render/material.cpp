#include "engine/render/material.h"

#include "engine/core/types.h"

namespace engine {

WINGLINE_REGISTER_ASSET(Material);

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(m_color);
  copy->SetName(Name());
  copy->m_unlit = m_unlit;
  return copy;
}

}  // namespace engine
