#pragma once
// Flies the plane: its own transform moves forward along the nose and eases its pitch
// towards the target set by the latest wing, drags the main camera's rotation after
// it, keeps the fog level, switches flight modes (climb stall, dive, level-flight
// boost, altitude ceiling), runs the landing brake and stop, and reacts to the tagged
// trigger volumes it enters and leaves.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/flow/singleton.h"

class MoveController : public Singleton<MoveController> {
 public:
  static void DescribeFields(engine::FieldBuilder<MoveController>& f) {
    f.Add("m_fog", &MoveController::m_fog).Add("m_propeller", &MoveController::m_propeller);
  }

  // True while the altitude ceiling holds the plane; the drawing input collects no
  // stroke points meanwhile.
  bool MLimitFlightReached = false;

  void SetupCamera(engine::Ref<engine::SceneObject> mainCamera) { m_mainCamera = std::move(mainCamera); }
  // Applies a new wing of stroke length flightAngle (0 to 1000): target pitch and speed.
  void ChangeFlightAngle(float flightAngle);
  // The speed a wing of stroke length `length` flies at (0 without a usable divisor).
  float SpeedFor(float length) const;
  // False until the first wing: the plane waits on its start, whatever the start
  // panel did, so that the first stroke's flight never depends on when it came.
  bool HasWing() const { return m_hasWing; }
  // Sets "time" on every propeller animator when speed > 0.
  void ControlPropeller(float speed);
  void CheckFlightLimitation();
  void HighAltitude();
  void Dive();
  static float WrapAngle(float angle);
  static float UnwrapAngle(float angle);

  // Read-only views for tests and the run report.
  float FlightSpeed() const { return m_flightSpeed; }
  float TargetPitch() const { return m_targetAngle.x; }
  float CorrectAngle() const { return correctAngle; }
  float FlightAngleSpeed() const { return m_flightAngleSpeed; }
  float Timer() const { return m_timer; }
  bool Landing() const { return m_landing; }
  bool HighAltitudeStall() const { return m_highAltitude; }
  bool DiveAllowed() const { return m_dive; }
  float BrakingRatio() const { return m_brakingRatio; }
  float VerticalPositionY() const { return m_verticalPositionY; }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerLeave(engine::Collider& other) override;

 private:
  // A scene whose Settings give no usable divisor leaves the plane standing.
  bool HasSpeedDivisor() const;
  // Water, a rock, or the landing strip met nose-down too steeply, destroys the plane.
  void Crash(engine::Collider& other);
  // The rotation of m_targetAngle: kept while the angle stays the same, as it does
  // between wings and flight modes.
  const glm::quat& TargetRotation();

  engine::Ref<engine::Transform> m_fog;
  std::vector<engine::Ref<engine::Animator>> m_propeller;
  glm::vec3 m_targetAngle{0.0f};
  glm::vec3 m_targetRotationOf{std::numeric_limits<float>::quiet_NaN()};  // the angle m_targetRotation is of
  glm::quat m_targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Ref<engine::SceneObject> m_mainCamera;
  float m_flightAngle = 0.0f;
  float m_flightAngleSpeed = 0.0f;
  float m_flightSpeedValue = 0.0f;
  float m_flightSpeed = 0.0f;
  float m_timer = 0.0f;
  float m_speedPropeller = 0.0f;
  float correctAngle = 0.0f;
  float m_verticalPositionY = 0.0f;
  float m_brakingRatio = 0.0f;
  bool m_highAltitude = false;
  bool m_dive = false;
  bool m_timerAddSpeedRun = false;
  bool m_landing = false;
  bool m_hasWing = false;
};
