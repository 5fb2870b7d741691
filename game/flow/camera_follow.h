#pragma once
// Trails a target at a fixed offset on the physics step, closing 1 / laziness of the
// remaining distance per step (laziness 0 or 1 snaps), and can face the target.
#include <glm/glm.hpp>

#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/flow/singleton.h"

class CameraFollow : public Singleton<CameraFollow> {
 public:
  static constexpr const char* MISSING_TARGET_MESSAGE =
      "Warning: You should specify a target in the simpleCamFollow script.";

  static void DescribeFields(engine::FieldBuilder<CameraFollow>& f) {
    f.Add("m_target", &CameraFollow::m_target)
        .Add("laziness", &CameraFollow::laziness)
        .Add("lookAtTarget", &CameraFollow::lookAtTarget)
        .Add("takeOffsetFromInitialPos", &CameraFollow::takeOffsetFromInitialPos);
  }

  // Where the object is held relative to the target; taken from the start positions
  // at the first frame when takeOffsetFromInitialPos is set.
  glm::vec3 generalOffset{0.0f};

  // The goal of the last physics step, for tests and tools.
  glm::vec3 WhereCameraShouldBe() const { return m_whereCameraShouldBe; }

 protected:
  void OnStart() override;
  void OnFixedUpdate() override;

 private:
  engine::Ref<engine::Transform> m_target;
  float laziness = 0.0f;  // scenes use 1 to 40
  bool lookAtTarget = true;
  bool takeOffsetFromInitialPos = true;
  glm::vec3 m_whereCameraShouldBe{0.0f};
  bool warningAlreadyShown = false;
};
