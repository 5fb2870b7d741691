/*
 * Converts between world space and screen pixels from the object's transform and the camera's
 * settings, caching nothing here, so each call works from the current pose and screen size.
 * PixelRect feeds Aspect, which shapes the projection. WorldToScreenPoint runs forward through the
 * view and projection matrices, while ScreenToWorldPoint undoes the same steps by hand, so a
 * change to one mapping must be matched in the other. ScreenPointToRay builds on
 * ScreenToWorldPoint.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

namespace {

const char* const MAIN_CAMERA_TAG = "MainCamera";

// Pixel sizes below one would divide by zero; a zero-sized viewport maps everything
// to its corner instead.
float AtLeastOnePixel(float pixels) { return std::max(pixels, 1.0f); }

}  // namespace

Ref<Camera> Camera::Main() {
  World& world = Engine::Current().GetWorld();
  // The active scene goes first and may be null; the survivor scene is searched only when the
  // active one yields no match.
  for (const Scene* scene : {world.ActiveScene(), &world.SurvivorScene()}) {
    if (!scene) continue;
    for (const auto& object : scene->Objects()) {
      if (!object->ActiveInHierarchy() || !object->CompareTag(MAIN_CAMERA_TAG)) continue;
      for (const auto& component : object->Components())
        if (auto* camera = dynamic_cast<Camera*>(component.get());
            camera && !camera->IsDestroyed() && camera->Enabled())
          return camera->Self<Camera>();
    }
  }
  return nullptr;
}

glm::vec4 Camera::PixelRect() const {
  const auto width = static_cast<float>(Screen::Width());
  const auto height = static_cast<float>(Screen::Height());
  return {m_rect.x * width, m_rect.y * height, m_rect.z * width, m_rect.w * height};
}

float Camera::Aspect() const {
  const glm::vec4 pixels = PixelRect();
  return AtLeastOnePixel(pixels.z) / AtLeastOnePixel(pixels.w);
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& transform = GetTransform();
  const glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
  return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  if (m_orthographic) {
    const float halfWidth = m_orthographicSize * aspect;
    // The size fixes the height and the aspect derives the width: size 5 at aspect 2 spans -10..10
    // by -5..5.
    return glm::orthoLH_NO(-halfWidth, halfWidth, -m_orthographicSize, m_orthographicSize, m_nearClipPlane,
                           m_farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(m_fieldOfView), aspect, m_nearClipPlane, m_farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * view;
  // A point on the camera plane has no perspective image; keep it finite.
  const float w = (m_orthographic || clip.w == 0.0f) ? 1.0f : clip.w;
  // In a perspective view w equals the view-space depth, so this divide shrinks distant points;
  // behind the camera w is negative and x and y come out mirrored.
  const glm::vec2 ndc = glm::vec2(clip) / w;
  const glm::vec4 pixels = PixelRect();
  return {pixels.x + (ndc.x * 0.5f + 0.5f) * pixels.z, pixels.y + (ndc.y * 0.5f + 0.5f) * pixels.w, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const glm::vec4 pixels = PixelRect();
  const glm::vec2 ndc{(screen.x - pixels.x) / AtLeastOnePixel(pixels.z) * 2.0f - 1.0f,
                      (screen.y - pixels.y) / AtLeastOnePixel(pixels.w) * 2.0f - 1.0f};
  const float aspect = Aspect();
  glm::vec3 view;
  if (m_orthographic) {
    view = {ndc.x * m_orthographicSize * aspect, ndc.y * m_orthographicSize, screen.z};
  } else {
    // Half the visible height at depth 1: about 0.577 for 60 degrees, so at depth 10 the top edge
    // lies 5.77 units above the axis.
    const float halfHeightPerDepth = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    view = {ndc.x * halfHeightPerDepth * aspect * screen.z, ndc.y * halfHeightPerDepth * screen.z, screen.z};
  }
  const Transform& transform = GetTransform();
  return transform.Position() + transform.Rotation() * view;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const glm::vec3 nearPoint = ScreenToWorldPoint({screen, m_nearClipPlane});
  if (m_orthographic) return {nearPoint, GetTransform().Forward()};
  // Another depth beyond the near plane would give the same direction, since perspective sight
  // lines spread from the camera position.
  const glm::vec3 farPoint = ScreenToWorldPoint({screen, m_nearClipPlane + 1.0f});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
