#pragma once
// A second placement of its object's UI rectangle for screens wider than tall: while
// the screen is landscape the rectangle takes the values given here, otherwise the
// ones it was made with. It follows every change of the screen's shape: the UI system
// resumes its per-frame callback when the screen turns, which places the rectangle
// and stops again.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {

class UIRect;

class LandscapeLayout : public Component {
 public:
  // The same names as the rectangle's own fields.
  struct Placement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchoredPosition{0.0f};
    bool operator==(const Placement&) const = default;
  };

  static void DescribeFields(FieldBuilder<LandscapeLayout>& f) {
    f.Add("m_anchorMin", &LandscapeLayout::m_landscapeAnchorMin)
        .Add("m_anchorMax", &LandscapeLayout::m_landscapeAnchorMax)
        .Add("m_pivot", &LandscapeLayout::m_landscapePivot)
        .Add("m_sizeDelta", &LandscapeLayout::m_landscapeSizeDelta)
        .Add("m_anchoredPosition", &LandscapeLayout::m_landscapeAnchoredPosition);
  }

  Placement Landscape() const;
  void SetLandscape(const Placement& placement);
  // Places the rectangle for the current screen; runs at the first frame, when enabled
  // and when the screen turns.
  void Apply();

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  static Placement Read(const UIRect& rect);
  static void Write(UIRect& rect, const Placement& placement);

  glm::vec2 m_landscapeAnchorMin{0.5f};
  glm::vec2 m_landscapeAnchorMax{0.5f};
  glm::vec2 m_landscapePivot{0.5f};
  glm::vec2 m_landscapeSizeDelta{100.0f};
  glm::vec2 m_landscapeAnchoredPosition{0.0f};
  Placement m_portrait;
  bool m_landscapeShown = false;
};

}  // namespace engine
