#pragma once
// A view into the world: where it looks from (its object's transform, looking along
// +Z with +Y up), how it projects (perspective or orthographic) and which part of the
// screen it fills (a viewport rectangle in 0..1 screen fractions).
// Screen points are pixels with the origin at the bottom-left corner.
#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/render/ray.h"
#include "engine/render/sky_light.h"

namespace engine {

class Camera : public Component {
 public:
  static void DescribeFields(FieldBuilder<Camera>& f) {
    f.Add("fieldOfView", &Camera::m_fieldOfView)
        .Add("nearClipPlane", &Camera::m_nearClipPlane)
        .Add("farClipPlane", &Camera::m_farClipPlane)
        .Add("orthographic", &Camera::m_orthographic)
        .Add("orthographicSize", &Camera::m_orthographicSize)
        .Add("rect", &Camera::m_rect)
        .Add("backgroundColor", &Camera::m_backgroundColor);
  }

  // The first enabled camera on an active object tagged "MainCamera", or empty.
  static Ref<Camera> Main();

  // Vertical field of view in degrees (perspective only).
  float FieldOfView() const { return m_fieldOfView; }
  void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
  float NearClipPlane() const { return m_nearClipPlane; }
  void SetNearClipPlane(float distance) { m_nearClipPlane = distance; }
  float FarClipPlane() const { return m_farClipPlane; }
  void SetFarClipPlane(float distance) { m_farClipPlane = distance; }
  bool Orthographic() const { return m_orthographic; }
  void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
  // Half the viewport's height in world units (orthographic only).
  float OrthographicSize() const { return m_orthographicSize; }
  void SetOrthographicSize(float halfHeight) { m_orthographicSize = halfHeight; }
  // Viewport as (x, y, width, height) fractions of the screen, from the bottom-left.
  glm::vec4 Rect() const { return m_rect; }
  void SetRect(const glm::vec4& rect) { m_rect = rect; }
  // The colour the view is cleared to before drawing.
  Color BackgroundColor() const { return m_backgroundColor; }
  void SetBackgroundColor(const Color& color) { m_backgroundColor = color; }
  // The sun, the horizon and the ground light of what this camera shows.
  const SkyLight& Light() const { return m_light; }
  void SetLight(const SkyLight& light) { m_light = light; }

  // The viewport in screen pixels (x, y, width, height).
  glm::vec4 PixelRect() const;
  // Width over height of the viewport on the current screen.
  float Aspect() const;

  // World to camera space (left-handed: +Z in front of the camera). Scale is ignored.
  glm::mat4 ViewMatrix() const;
  // Camera space to clip space (depth -1..1) for the current screen's aspect.
  glm::mat4 ProjectionMatrix() const;

  // Screen pixels (origin bottom-left); z is the distance in front of the camera along
  // its forward axis (negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // The ray from the near plane through a screen point, in world space.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  // The world point at a screen point (x, y) and a distance z in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

 private:
  float m_fieldOfView = 60.0f;
  float m_nearClipPlane = 0.3f;
  float m_farClipPlane = 1000.0f;
  bool m_orthographic = false;
  float m_orthographicSize = 5.0f;
  glm::vec4 m_rect{0.0f, 0.0f, 1.0f, 1.0f};
  Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  SkyLight m_light;
};

}  // namespace engine
