#pragma once
// Surface settings shared by reference: every renderer that holds the same material
// shows a change of it at once. Resource files name the class "Material":
//   {"type": "Material", "fields": {"color": [r, g, b, a], "unlit": false, "water": false,
//                                    "faceted": false}}
// An alpha below 1 draws the surface blended (transparent).
#include <memory>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/fields.h"

namespace engine {

class Material : public Asset {
 public:
  static void DescribeFields(FieldBuilder<Material>& f) {
    f.Add("color", &Material::m_color)
        .Add("unlit", &Material::m_unlit)
        .Add("water", &Material::m_water)
        .Add("faceted", &Material::m_faceted);
  }

  Material() = default;
  explicit Material(const Color& color) : m_color(color) {}

  Color GetColor() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }
  // True when the colour's alpha asks for blending.
  bool IsTransparent() const { return m_color.a < 1.0f; }
  // Unlit surfaces show their colour as it is, without light.
  bool Unlit() const { return m_unlit; }
  void SetUnlit(bool unlit) { m_unlit = unlit; }
  // Water surfaces ripple and mirror the sky and the sun.
  bool Water() const { return m_water; }
  void SetWater(bool water) { m_water = water; }
  // Faceted surfaces shade every face by its own slope, whatever the mesh's normals
  // say, and show a gloss where the sun catches them.
  bool Faceted() const { return m_faceted; }
  void SetFaceted(bool faceted) { m_faceted = faceted; }

  // A separate material with the same settings.
  std::shared_ptr<Material> Clone() const;

 private:
  Color m_color = Color::White();
  bool m_unlit = false;
  bool m_water = false;
  bool m_faceted = false;
};

}  // namespace engine
