#pragma once
// Reads the player's finger on the drawing pad, shows the stroke while it is drawn,
// and on release sets the flight from the stroke's length, builds both wings from it
// and starts the game on the level's first stroke. The length is measured in the
// units of the pad's canvas (a 1080 x 1920 reference screen), so that one gesture
// gives one flight on every screen.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/ui_rect.h"
#include "game/flight/flight_angle.h"
#include "game/flow/singleton.h"
#include "game/wing/form_wing.h"

class LineManager : public Singleton<LineManager> {
 public:
  static constexpr std::size_t MAX_POINTS = 500;
  static constexpr float MAX_LENGTH = FlightAngle::MAX_LENGTH;

  static void DescribeFields(engine::FieldBuilder<LineManager>& f) {
    f.Add("m_lineRenderer", &LineManager::m_lineRenderer)
        .Add("m_DrawTabletRectTransform", &LineManager::m_DrawTabletRectTransform)
        .Add("m_camera", &LineManager::m_camera)
        .Add("m_playerController", &LineManager::m_playerController)
        .Add("m_leftWingMeshFilter", &LineManager::m_leftWingMeshFilter)
        .Add("m_rightWingMeshFilter", &LineManager::m_rightWingMeshFilter);
  }

  void SetupPlane(engine::Ref<engine::SceneObject> plane) { m_plane = std::move(plane); }

  // Canvas units per screen pixel of the pad's canvas (1 for a pad outside any canvas).
  float UnitsPerPixel() const;

  // The length of the stroke being drawn in canvas units, at most MAX_LENGTH: what it
  // will give when the finger lifts.
  float StrokeLength() const;

  // Read-only views for tests and the run report.
  const std::vector<glm::vec3>& Points() const { return m_points; }
  float LengthWing() const { return m_lengthWing; }
  const engine::Ref<engine::UIRect>& Pad() const { return m_DrawTabletRectTransform; }
  const engine::Ref<engine::Camera>& PadCamera() const { return m_camera; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void CollectPoint();
  void ApplyStroke();
  void ClearStroke();
  // The preview shows the stroke in the line's 1080 x 1920 reference units: it follows
  // the screen's size, including every change of it.
  void FollowScreenSize();
  glm::vec3 PreviewPoint(const glm::vec3& screenPoint) const;

  engine::Ref<engine::LineRenderer> m_lineRenderer;
  engine::Ref<engine::UIRect> m_DrawTabletRectTransform;
  engine::Ref<engine::Camera> m_camera;
  engine::Ref<FormWing> m_playerController;
  engine::Ref<engine::MeshFilter> m_leftWingMeshFilter;
  engine::Ref<engine::MeshFilter> m_rightWingMeshFilter;
  engine::Ref<engine::SceneObject> m_plane;
  std::vector<glm::vec3> m_points;
  std::vector<glm::vec3> leftPointWing;
  float m_lengthWing = 0.0f;
  float m_xScreenCof = 0.0f;
  float m_yScreenCof = 0.0f;
};
