#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/camera_rig.h"
#include "support/engine_fixture.h"

namespace {

using engine::Camera;
using engine::Ref;

class CameraTest : public testing_support::EngineTest {
 protected:
  Ref<Camera> MakeCamera(const std::string& name, const std::string& tag = "") {
    auto object = engine_->GetWorld().CreateObject(name);
    object->SetTag(tag);
    return object->AddComponent<Camera>();
  }
};

void ExpectPointNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, PointAheadOfAnUnturnedCameraMapsToTheViewportCentreAtItsDistance) {
  auto camera = MakeCamera("cam");
  camera->GetTransform().SetPosition({1, 2, 3});
  ExpectPointNear(camera->WorldToScreenPoint({1, 2, 13}), {270, 480, 10});
  // +X is screen right and +Y screen up in this left-handed space.
  const glm::vec3 offset = camera->WorldToScreenPoint({2, 3, 13});
  EXPECT_GT(offset.x, 270);
  EXPECT_GT(offset.y, 480);
  EXPECT_LT(camera->WorldToScreenPoint({1, 2, -7}).z, 0.0f);
}

TEST_F(CameraTest, ProjectionAndViewMatricesAgreeWithWorldToScreen) {
  auto camera = MakeCamera("cam");
  camera->GetTransform().SetPosition({0, 5, -10});
  camera->GetTransform().SetLocalEulerAngles({20, 30, 0});
  const glm::vec3 world{2, 1, 4};
  const glm::vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * glm::vec4(world, 1);
  const glm::vec3 screen = camera->WorldToScreenPoint(world);
  EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 540.0f, screen.x, 1e-2f);
  EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 960.0f, screen.y, 1e-2f);
  EXPECT_GT(clip.z / clip.w, -1.0f);
  EXPECT_LT(clip.z / clip.w, 1.0f);
}

// Screen -> ray -> point at the original depth -> screen returns the starting pixel,
// for both projections, a turned camera and a viewport that does not fill the screen.
TEST_F(CameraTest, ScreenRayRoundTrip) {
  struct Case {
    bool orthographic;
    glm::vec4 rect;
    glm::vec2 pixel;
  };
  const Case cases[] = {
      {false, {0, 0, 1, 1}, {100, 700}},
      {false, {0.5f, 0.25f, 0.5f, 0.5f}, {400, 300}},
      {true, {0, 0, 1, 1}, {10, 950}},
      {true, {0.1f, 0.1f, 0.8f, 0.4f}, {300, 200}},
  };
  for (const Case& c : cases) {
    auto camera = MakeCamera("cam");
    camera->SetOrthographic(c.orthographic);
    camera->SetRect(c.rect);
    camera->GetTransform().SetPosition({3, -2, 7});
    camera->GetTransform().SetLocalEulerAngles({-15, 120, 10});
    const engine::Ray ray = camera->ScreenPointToRay(c.pixel);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    const glm::vec3 screen = camera->WorldToScreenPoint(ray.GetPoint(25.0f));
    EXPECT_NEAR(screen.x, c.pixel.x, 1e-2f) << c.orthographic;
    EXPECT_NEAR(screen.y, c.pixel.y, 1e-2f) << c.orthographic;
    EXPECT_GT(screen.z, camera->NearClipPlane());
    ExpectPointNear(camera->WorldToScreenPoint(ray.origin), {c.pixel, camera->NearClipPlane()}, 1e-2f);
  }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewportHeight) {
  auto camera = MakeCamera("cam");
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(4.0f);
  ExpectPointNear(camera->WorldToScreenPoint({0, 4, 9}), {270, 960, 9});
  ExpectPointNear(camera->WorldToScreenPoint({-4.0f * 540 / 960, -4, 9}), {0, 0, 9});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
  EXPECT_FALSE(Camera::Main());
  auto untagged = MakeCamera("untagged");
  auto disabled = MakeCamera("disabled", "MainCamera");
  disabled->SetEnabled(false);
  auto inactive = MakeCamera("inactive", "MainCamera");
  inactive->Owner().SetActive(false);
  auto wrongCase = MakeCamera("wrongCase", "maincamera");
  EXPECT_FALSE(Camera::Main());
  auto main = MakeCamera("main", "MainCamera");
  EXPECT_EQ(Camera::Main(), main);
  engine::Destroy(main->OwnerRef());
  RunFrames(1);
  EXPECT_FALSE(Camera::Main());
}

// The rig holds the offset it started with; in its own frame the offset turns with the
// rig, so a target ahead of a rig that turns keeps its place in the rig's view; a
// minimum height holds the rig up however low the target goes.
TEST_F(CameraTest, RigKeepsItsStartingOffsetInWorldOrOwnAxes) {
  struct Case {
    glm::vec3 startOffset;  // rig minus target at the start
    bool ownFrame;
    float minHeight;
    glm::vec3 expectedOffset;  // rig minus target after the target moved and the rig turned
  };
  // The target moves to a height of 60 and the rig turns 90 degrees about y (its +z
  // becomes world +x). Below the floor the rig closes in along its offset, at most to a
  // quarter of it, and then rises.
  constexpr float NO_FLOOR = std::numeric_limits<float>::lowest();
  const Case cases[] = {{{0, 2, -10}, false, NO_FLOOR, {0, 2, -10}}, {{0, 2, -10}, true, NO_FLOOR, {-10, 2, 0}},
                        {{0, 2, -10}, false, 70, {0, 10, -10}},      {{0, -2, -10}, false, 59, {0, -1, -5}},
                        {{0, -2, -10}, true, 59, {-5, -1, 0}},       {{0, -2, -10}, false, 60, {0, 0, -2.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.ownFrame ? "own frame" : "world frame") << ", floor " << c.minHeight);
    auto target = engine_->GetWorld().CreateObject("target");
    target->GetTransform().SetPosition({0, 50, 0});
    auto rig = engine_->GetWorld().CreateObject("rig")->AddComponent<engine::CameraRig>();
    rig->GetTransform().SetPosition(glm::vec3{0, 50, 0} + c.startOffset);
    rig->SetTarget(target->TransformRef());
    rig->SetOffsetInOwnFrame(c.ownFrame);
    rig->SetMinHeight(c.minHeight);
    RunFrames(1);
    target->GetTransform().SetPosition({5, 60, 100});
    rig->GetTransform().SetLocalEulerAngles({0, 90, 0});
    RunFrames(1);
    ExpectPointNear(rig->GetTransform().Position() - target->GetTransform().Position(), c.expectedOffset);
    rig->SetEnabled(false);
    target->GetTransform().SetPosition({0, 0, 0});
    RunFrames(1);
    ExpectPointNear(rig->GetTransform().Position(), glm::vec3{5, 60, 100} + c.expectedOffset);
    engine::Destroy(target);
    engine::Destroy(rig->OwnerRef());
    RunFrames(1);
  }
}

}  // namespace
