/*
 * Wings, altitude limits, stalls and trigger volumes write a target angle, a turn rate and a
 * speed; OnUpdate then moves the plane and turns it part of the way on each frame. The resulting
 * pitch goes into correctAngle, which picks the flight mode and decides in the trigger handlers
 * whether a touchdown is a landing or a crash. OnStart has to run before the first wing, since
 * SpeedFor divides by the Settings value read there and gives 0 until then.
 */
#include "game/flight/move_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/core/journal.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/flight/flight_angle.h"
#include "game/flow/effect_numbers.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_sounds.h"
#include "game/flow/ground.h"
#include "game/flow/journal_events.h"
#include "game/flow/settings.h"
#include "game/flow/trigger_tags.h"

namespace {
constexpr float kCeiling = 350.0f;
constexpr float kFloor = -500.0f;
constexpr float kPropellerBase = 2.0f;
// The landing strip takes the plane within this pitch either way; nose-down beyond it crashes.
constexpr float kHardLandingPitch = 15.0f;

// A rock, or the ground when the volume says it is.
LoseReason RockReason(const engine::SceneObject& volume) {
  return volume.GetComponent<Ground>() ? LoseReason::Ground : LoseReason::Rock;
}

// Bit for bit: -0 and +0 are different angles to a rotation's arithmetic.
bool SameAngles(const glm::vec3& a, const glm::vec3& b) {
  std::array<std::uint32_t, 3> bitsA;
  std::array<std::uint32_t, 3> bitsB;
  static_assert(sizeof(bitsA) == sizeof(glm::vec3));
  std::memcpy(bitsA.data(), &a, sizeof(bitsA));
  std::memcpy(bitsB.data(), &b, sizeof(bitsB));
  return bitsA == bitsB;
}

// Normalised linear interpolation along the shorter arc; t is clamped to [0, 1].
glm::quat Nlerp(const glm::quat& from, const glm::quat& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // A quaternion and its negative are the same rotation; a negative dot product means the blend
  // would go the long way round, so the target's sign is flipped.
  const glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
  return glm::normalize(from * (1.0f - t) + target * t);
}
}  // namespace

float MoveController::WrapAngle(float angle) {
  // 350 becomes -10 and 180 stays 180; fmod keeps the sign, so a negative input is not raised.
  const float r = std::fmod(angle, 360.0f);
  return r > 180.0f ? r - 360.0f : r;
}

float MoveController::UnwrapAngle(float angle) { return angle >= 0.0f ? angle : 360.0f - std::fmod(-angle, 360.0f); }

void MoveController::OnStart() {
  m_flightAngleSpeed = Settings::Instance()->MFlightAngleSpeed();
  m_speedPropeller = kPropellerBase;
  m_flightSpeedValue = Settings::Instance()->MFlightSpeed();
  if (!HasSpeedDivisor())
    engine::Log::Error((std::ostringstream() << "Settings m_flightSpeed is " << m_flightSpeedValue
                                             << ": the flight speed is divided by it, so the plane will not move")
                           .str(),
                       this);
  ControlPropeller(kPropellerBase);
  GameManager& game = *GameManager::Instance();
  // A stored level that names no level plays level 0, and flies it as level 0.
  game.MLanding = game.IsLandingLevel(static_cast<int>(game.LevelPlayed()));
  game.ShowHint(game.MLanding);
}

bool MoveController::HasSpeedDivisor() const { return std::isfinite(m_flightSpeedValue) && m_flightSpeedValue != 0.0f; }

float MoveController::SpeedFor(float length) const {
  // Longer strokes fly slower: with a divisor of 10, length 0 gives 200 and length 1000 gives 100.
  return HasSpeedDivisor() ? (2000.0f - length) / m_flightSpeedValue : 0.0f;
}

void MoveController::ChangeFlightAngle(float flightAngle) {
  m_flightAngle = FlightAngle::ForLength(flightAngle);
  // At CLIMB_LIMIT a landing level's target is -50 / 2.5 = -20 degrees, short of the -30 beyond
  // which OnUpdate starts a stall.
  m_targetAngle.x = GameManager::Instance()->MLanding ? m_flightAngle / FlightAngle::LANDING_DIVISOR : m_flightAngle;
  m_flightSpeed = SpeedFor(flightAngle);
  m_hasWing = true;
  ControlPropeller(kPropellerBase);
}

void MoveController::ControlPropeller(float speed) {
  // The stopped plane's propeller speed keeps falling past zero; ignoring such values leaves the
  // animators at their last positive one.
  if (speed <= 0.0f) return;
  for (auto& propeller : m_propeller) propeller->SetFloat("time", speed);
}

void MoveController::OnUpdate() {
  GameManager& game = *GameManager::Instance();
  GameSounds::Hum(m_flightSpeed, correctAngle, game.EffectGameOver() || game.Paused());
  // An exploded plane is gone: it flies no further and meets nothing more.
  if (game.EffectGameOver()) {
    m_flightSpeed = 0.0f;
    return;
  }
  engine::Transform& plane = GetTransform();
  const float dt = engine::Time::DeltaTime();

  if (m_landing && game.MLanding && m_flightSpeed > 0.0f) {
    // Taken off once per update, not per second: at 0.5, a touchdown speed of 100 falls below 1
    // after 199 updates. The height is held at the value fixed on touchdown.
    m_flightSpeed -= m_brakingRatio;
    const glm::vec3 p = plane.Position();
    plane.SetPosition({p.x, m_verticalPositionY, p.z});
  }
  // Repeats on each unpaused frame after the stop, so the propeller goes on slowing down; clearing
  // MStartGame keeps the next pass from calling Win again.
  if (m_flightSpeed < 1.0f && m_landing && !game.MGameOver && engine::Time::TimeScale() != 0.0f) {
    m_speedPropeller -= 0.02f;
    ControlPropeller(m_speedPropeller);
    m_brakingRatio = 0.0f;
    m_flightSpeed = 0.0f;
    if (game.MStartGame) {
      game.Win();
      game.MStartGame = false;
    }
  }

  plane.Translate(glm::vec3(0.0f, 0.0f, 1.0f) * (m_flightSpeed * dt));
  const glm::vec3 fog = m_fog->Position();
  m_fog->SetPosition({fog.x, fog.y, plane.Position().z});

  // Comes before the turn, so that a target or turn rate set at the ceiling already counts in this
  // frame.
  CheckFlightLimitation();

  // The share of the remaining turn made this frame: a rate of 1 and a 0.02 second frame cover 2
  // percent. The camera uses the same share towards the plane's new rotation, and so trails it.
  const float t = dt * m_flightAngleSpeed;
  plane.SetRotation(Nlerp(plane.Rotation(), TargetRotation(), t));
  engine::Transform& camera = m_mainCamera->GetTransform();
  camera.SetRotation(Nlerp(camera.Rotation(), plane.Rotation(), t));

  if (m_timer > 0.0f && game.MStartGame) m_timer -= dt;

  correctAngle = WrapAngle(plane.Pitch());

  // Once HighAltitude has set m_highAltitude, this branch stays shut until a steep dive clears the
  // flag, so one stall does not drain the speed twice.
  if (correctAngle < FlightAngle::STALL_PITCH && !m_highAltitude) {
    game.SmokeWing(SmokeEffect::CLIMB);
    HighAltitude();
    m_timer = 0.0f;
  } else if (correctAngle > FlightAngle::STEEP_DIVE_PITCH) {
    game.SmokeWing(SmokeEffect::STEEP_DIVE);
    m_timer = 0.0f;
    m_highAltitude = false;
    ControlPropeller(kPropellerBase);
    // m_dive is set by the ceiling or a full stall; after that, a steep dive regains 2 per frame
    // while the speed is under 100.
    if (m_dive && m_flightSpeed < 100.0f) Dive();
  } else if (correctAngle > -FlightAngle::LEVEL_BAND && correctAngle < FlightAngle::LEVEL_BAND && !game.MLanding &&
             !m_landing && game.MStartGame && m_hasWing) {
    // The first level frame only starts a two-second wait. Once that has run out, every further
    // level frame adds the boost that SmokeWing returns.
    if (!m_timerAddSpeedRun) {
      m_timerAddSpeedRun = true;
      m_timer = 2.0f;
    } else if (m_timer <= 0.0f) {
      ControlPropeller(3.0f);
      m_flightSpeed += static_cast<float>(game.SmokeWing(SmokeEffect::BOOST));
    }
  } else {
    m_timerAddSpeedRun = false;
    game.SmokeWing(SmokeEffect::CRUISE);
  }
}

const glm::quat& MoveController::TargetRotation() {
  // The cached angle starts as NaN, whose bits differ from the zero target's, so the first call
  // computes the rotation.
  if (!SameAngles(m_targetRotationOf, m_targetAngle)) {
    m_targetRotationOf = m_targetAngle;
    m_targetRotation = engine::EulerToQuat(m_targetAngle);
  }
  return m_targetRotation;
}

void MoveController::CheckFlightLimitation() {
  const float y = GetTransform().Position().y;
  GameManager& game = *GameManager::Instance();
  // The flag makes this happen once per crossing; the 80 degree target then stays until something
  // else sets a new one.
  if (y > kCeiling && !MLimitFlightReached) {
    m_flightAngleSpeed = 10.0f;
    m_targetAngle.x = 80.0f;
    m_dive = true;
    MLimitFlightReached = true;
    game.ChangeTouchColor(false);
  }
  // Runs on every frame strictly between the bounds, so the turn rate is back at 1 there whatever
  // was set before.
  if (y > kFloor && y < kCeiling) {
    MLimitFlightReached = false;
    m_flightAngleSpeed = 1.0f;
    game.ChangeTouchColor(true);
  }
}

void MoveController::HighAltitude() {
  m_flightSpeed -= 0.4f;
  m_speedPropeller -= 0.005f;
  ControlPropeller(m_speedPropeller);
  if (m_flightSpeed < 10.0f) {
    m_flightAngleSpeed = 10.0f;
    m_targetAngle.x = 80.0f;
    m_highAltitude = true;
    m_dive = true;
  }
}

void MoveController::Dive() { m_flightSpeed += 2.0f; }

void MoveController::OnTriggerEnter(engine::Collider& other) {
  const engine::SceneObject& volume = other.Owner();
  engine::Journal::Record(GameEvent::TRIGGER_ENTER, {{"tag", volume.Tag()}, {"object", volume.Name()}});
  GameManager& game = *GameManager::Instance();
  engine::Transform& plane = GetTransform();
  if (game.AttemptOver()) {
    // The attempt has its outcome: nothing the plane meets changes it. A plane that was
    // lost without exploding (at the wall) still crashes into what would have ended it.
    if (game.MGameOver) Crash(other);
    return;
  }
  if (volume.CompareTag(TriggerTag::WALL)) {
    m_flightAngleSpeed = 3.0f;
    m_targetAngle.x = 60.0f;
    MLimitFlightReached = true;
    m_flightSpeed = 100.0f;
    // A landing level's wall stands past its strip.
    game.GameOver(game.MLanding ? LoseReason::Overshoot : LoseReason::Wall);
  }
  Crash(other);
  if (volume.CompareTag(TriggerTag::RING)) {
    StartRoutine(game.JumpingParachutists());
    game.RingPassed();
    engine::Audio::Play(GameSounds::RING);
  }
  if (volume.CompareTag(TriggerTag::CYLINDER)) game.ChangeColorCylinder({0.5f, 0.9f, 0.1f, 0.3f});
  if (volume.CompareTag(TriggerTag::FINISH)) {
    game.Win();
    game.MLanding = true;
    plane.SetEulerAngles({0.0f, 0.0f, 0.0f});
    m_targetAngle = glm::vec3(0.0f);
    m_flightAngleSpeed = 1.0f;
  }
  if (volume.CompareTag(TriggerTag::LANDING_STRIP)) {
    // Crash has already seen this contact and explodes the plane above 15 degrees, so exactly 15
    // still lands. At -15 or further nose up, the contact neither lands nor destroys the plane.
    if (correctAngle > -kHardLandingPitch && correctAngle <= kHardLandingPitch) {
      plane.SetEulerAngles({0.0f, 0.0f, 0.0f});
      m_targetAngle = glm::vec3(0.0f);
      m_flightAngleSpeed = 1.0f;
      m_landing = true;
      m_brakingRatio = 0.5f;
      m_verticalPositionY = plane.Position().y - 1.0f;
      game.MFinish = true;
    }
  }
}

void MoveController::Crash(engine::Collider& other) {
  const engine::SceneObject& volume = other.Owner();
  GameManager& game = *GameManager::Instance();
  engine::Transform& plane = GetTransform();
  if (volume.CompareTag(TriggerTag::WATER)) game.Explosion(plane, LoseReason::Water);
  if (volume.CompareTag(TriggerTag::ROCK)) game.Explosion(plane, RockReason(volume));
  if (volume.CompareTag(TriggerTag::LANDING_STRIP) && correctAngle > kHardLandingPitch)
    game.Explosion(plane, LoseReason::HardLanding);
}

void MoveController::OnTriggerLeave(engine::Collider& other) {
  const engine::SceneObject& volume = other.Owner();
  engine::Journal::Record(GameEvent::TRIGGER_LEAVE, {{"tag", volume.Tag()}, {"object", volume.Name()}});
  if (volume.CompareTag(TriggerTag::CYLINDER)) GameManager::Instance()->ChangeColorCylinder({0.9f, 0.1f, 0.1f, 0.3f});
  // Rolling off the strip ends both the braking and the check for a stop, so the plane goes on
  // with the speed it has left.
  if (volume.CompareTag(TriggerTag::LANDING_STRIP)) m_landing = false;
}
