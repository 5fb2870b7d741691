#pragma once
// Base of the user-interface components that draw inside their object's UIRect: a
// colour, and whether the graphic catches pointer clicks (and so hides what lies
// beneath it from them).
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {

class Graphic : public Component {
 public:
  Color GetColor() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }
  bool RaycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool catchesClicks) { m_raycastTarget = catchesClicks; }

 protected:
  Graphic(Color color, bool raycastTarget) : m_color(color), m_raycastTarget(raycastTarget) {}

  template <class T>
  static void DescribeGraphicFields(FieldBuilder<T>& f) {
    f.Add("m_color", &Graphic::m_color).Add("m_raycastTarget", &Graphic::m_raycastTarget);
  }

 private:
  Color m_color;
  bool m_raycastTarget;
};

}  // namespace engine
