// The flight controller in the rig scene: wing formulas, the altitude ceiling, pitch
// easing, the flight modes, the landing stop and the propellers.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/color.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "flight_rig.h"
#include "game/flow/settings.h"

namespace {

using flight_testing::FlightRigTest;
using flight_testing::RIG_FLIGHT_SPEED;

class MoveControllerTest : public FlightRigTest {
 protected:
  // Reads back the value the controller last gave the animator, which drives the propeller.
  float Propeller(const char* name) { return Object(name).GetComponent<engine::Animator>()->GetFloat("time"); }
  // The one smoke effect shown, or -1.
  int Smoke() {
    const char* names[] = {"Smoke Climb", "Smoke Dive", "Smoke Boost", "Smoke Cruise"};
    int shown = -1;
    // The result is the index in the list above. Two or more effects at once give 99, which
    // matches no expected index, so overlapping smoke fails the test.
    for (int i = 0; i < 4; ++i)
      if (Object(names[i]).ActiveSelf()) shown = shown == -1 ? i : 99;
    return shown;
  }
  // Euler angles may come back as 350 for a nose 10 degrees up; wrapping makes climbs negative and
  // dives positive.
  float Pitch() { return MoveController::WrapAngle(Plane().EulerAngles().x); }
  // Changes only the height, so a test can cross the ceiling without disturbing the flight path.
  void SetHeight(float y) {
    const glm::vec3 p = Plane().Position();
    Plane().SetPosition({p.x, y, p.z});
  }
  engine::Image& TouchColor() { return *Object("Touch Color").GetComponent<engine::Image>(); }
};

TEST_F(MoveControllerTest, FirstFrameSetsTheLandingModeFromTheStoredLevel) {
  // Level 0 is a flight level, and the other two are landing levels that also show the hint.
  for (int level : {0, 1, 2}) {
    SCOPED_TRACE(level);
    RestartAt(level);
    Frame();
    EXPECT_EQ(Game().MLanding, level != 0);
    EXPECT_EQ(Object("Hint").ActiveSelf(), level != 0);
    EXPECT_EQ(Propeller("Propeller A"), 2.0f);
    EXPECT_EQ(Propeller("Propeller B"), 2.0f);
    // The speed stays zero until a wing length has been set.
    EXPECT_EQ(Flight().FlightSpeed(), 0.0f);
  }
}

TEST_F(MoveControllerTest, WingLengthSetsPitchAndSpeed) {
  struct Case {
    float length, pitch, landingPitch;
  };
  const Case cases[] = {
      {0.0f, 80.0f, 32.0f},      {615.4f, 0.0f, 0.0f},      {700.0f, -11.0f, -4.4f},
      {1000.0f, -50.0f, -20.0f}, {1200.0f, -50.0f, -20.0f},  // pitch from the clamped length, speed from the raw one
  };
  for (int level : {0, 1}) {
    RestartAt(level);
    Frame();
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "level " << level << ", length " << c.length);
      // An unusual value first, so that the 2 expected below proves that setting the wing resets
      // the propellers.
      Flight().ControlPropeller(5.0f);
      Flight().ChangeFlightAngle(c.length);
      EXPECT_NEAR(Flight().TargetPitch(), level == 0 ? c.pitch : c.landingPitch, 1e-2f);
      // A length of 1200 gives a lower speed than 1000 although both give the same pitch.
      EXPECT_NEAR(Flight().FlightSpeed(), (2000.0f - c.length) / RIG_FLIGHT_SPEED, 1e-4f);
      EXPECT_EQ(Propeller("Propeller A"), 2.0f);
    }
  }
}

TEST_F(MoveControllerTest, TurnRateIsOneInsideTheBandAndTheCeilingForcesADive) {
  Frame();
  EXPECT_EQ(Flight().FlightAngleSpeed(), 1.0f)
      << "the band overrides the settings' rate of " << flight_testing::RIG_FLIGHT_ANGLE_SPEED;
  struct Step {
    float height;
    float rate;
    bool limit;
  };
  // Exactly 350, and -500 or below, leave both the rate and the limit as they were.
  const Step steps[] = {{351, 10, true},     {350, 10, true},    {-500, 10, true}, {-600, 10, true},
                        {-499.9f, 1, false}, {349.9f, 1, false}, {350, 1, false}};
  // The steps share one flight and their order matters: 350 appears once with the limit on and
  // once with it off, and keeps whichever state came before.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.height);
    SetHeight(s.height);
    Frame();
    EXPECT_EQ(Flight().FlightAngleSpeed(), s.rate);
    EXPECT_EQ(Flight().MLimitFlightReached, s.limit);
  }
  // Coming back under the ceiling clears the limit but not the dive it started: the target pitch
  // stays at 80.
  EXPECT_EQ(Flight().TargetPitch(), 80.0f);
  EXPECT_TRUE(Flight().DiveAllowed());
}

TEST_F(MoveControllerTest, TouchColourTurnsRedOnceAboveTheCeilingAndWhiteInEveryFrameBelow) {
  // Neither red nor white, so if it survives a frame, the controller did not touch the colour in
  // that frame.
  const engine::Color marker{0, 0, 1, 1};
  Frame();
  SetHeight(351);
  Frame();
  EXPECT_EQ(TouchColor().GetColor(), engine::Color::Red());
  TouchColor().SetColor(marker);
  Frame();
  EXPECT_EQ(TouchColor().GetColor(), marker) << "only the crossing frame calls it";
  // Below the ceiling the colour is written again each frame, so the marker must vanish each time.
  SetHeight(100);
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_EQ(TouchColor().GetColor(), engine::Color::White()) << "frame " << i;
    TouchColor().SetColor(marker);
  }
}

TEST_F(MoveControllerTest, PitchEasesByNormalisedInterpolationAndDragsTheCamera) {
  // The first frame sets the turn rate to 1, so t in the next frame is 1 times the frame time.
  Frame();
  Flight().ChangeFlightAngle(0.0f);  // target 80, nose down
  Frame();
  // Normalised interpolation from identity towards 80 degrees with t = 1/60; a
  // spherical one would give 80/60 = 1.333.
  const float t = 1.0f / 60.0f;
  // A quaternion stores half the rotation angle, so the target of 80 degrees enters as 40 and the
  // result is doubled again.
  const float half = glm::radians(40.0f);
  const float expected = glm::degrees(2.0f * std::atan2(t * std::sin(half), 1.0f - t + t * std::cos(half)));
  EXPECT_NEAR(Pitch(), expected, 1e-4f);
  // A fixed number beside the formula, so that a slip in the formula cannot hide.
  EXPECT_NEAR(expected, 1.2324f, 1e-3f);
  const float cameraPitch = MoveController::WrapAngle(Object("Main Camera").GetTransform().EulerAngles().x);
  // The camera turns after the plane has moved: 1.2324 / 60 is about 0.02 degrees.
  EXPECT_NEAR(cameraPitch, expected * t, 2e-4f) << "the camera follows the plane with the same t";
}

TEST_F(MoveControllerTest, InterpolationFractionAboveOneCountsAsOne) {
  Frame();
  SetHeight(400);       // the ceiling sets the rate to 10 and the target to 80
  // Rate 10 times 0.2 seconds is 2. Unclamped, the plane would swing past the target; clamped, it
  // lands on 80 in a single frame.
  engine_->Frame(0.2);  // t = 2
  EXPECT_NEAR(Pitch(), 80.0f, 1e-3f);
  const glm::quat plane = Plane().Rotation();
  const glm::quat camera = Object("Main Camera").GetTransform().Rotation();
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // ignored.
  EXPECT_NEAR(std::abs(glm::dot(plane, camera)), 1.0f, 1e-6f);
}

TEST_F(MoveControllerTest, PlaneFliesAlongItsNoseAndTheFogKeepsLevel) {
  Frame();
  Flight().ChangeFlightAngle(0.0f);
  for (int i = 0; i < 30; ++i) Frame();
  const glm::vec3 p = Plane().Position();
  // At length 0 the speed is 100, so half a second covers about 50 units, a little less of it
  // forward because the nose drops.
  EXPECT_GT(p.z, 40.0f);
  EXPECT_LT(p.y, 20.0f) << "a positive pitch is nose down";
  EXPECT_EQ(p.x, 0.0f);
  // The fog takes over only the plane's z and keeps its own x and y.
  EXPECT_EQ(Object("Fog").GetTransform().Position(), glm::vec3(5, 6, p.z));
}

TEST_F(MoveControllerTest, ClimbingTooSteeplyStallsIntoADive) {
  Frame();
  Game().StartGame(false, true);
  // (2000 - 996) / 20 = 50.2, and 80 - 0.13 * 996 = -49.48.
  Flight().ChangeFlightAngle(996.0f);  // speed 50.2, target about -49.5
  // Already steeper than -30, so the climb costs speed from the first frame on.
  Plane().SetEulerAngles({-40, 0, 0});
  int frame = 0;
  // The frame cap turns a stall that never comes into a failed check instead of an endless loop.
  while (!Flight().HighAltitudeStall() && frame < 200) {
    Frame();
    ++frame;
    if (frame == 1 || frame == 100) {
      SCOPED_TRACE(frame);
      EXPECT_NEAR(Flight().FlightSpeed(), 50.2f - 0.4f * static_cast<float>(frame), 1e-3f);
      EXPECT_NEAR(Propeller("Propeller A"), 2.0f - 0.005f * static_cast<float>(frame), 1e-5f);
      EXPECT_EQ(Smoke(), 0);
      EXPECT_NEAR(Flight().TargetPitch(), -49.48f, 1e-3f) << "not stalled yet";
    }
  }
  // After 100 frames the speed is 50.2 - 40 = 10.2; one more loss of 0.4 takes it to 9.8.
  EXPECT_EQ(frame, 101) << "the first frame that leaves the speed below 10";
  EXPECT_NEAR(Flight().FlightSpeed(), 9.8f, 1e-3f);
  EXPECT_EQ(Flight().TargetPitch(), 80.0f);
  // The high rate lasts for this frame only, because the altitude check sets it back to 1 inside
  // the band.
  EXPECT_EQ(Flight().FlightAngleSpeed(), 10.0f);
  EXPECT_TRUE(Flight().DiveAllowed());

  Frame();
  EXPECT_EQ(Flight().FlightAngleSpeed(), 1.0f) << "the next ceiling check in the band";
  EXPECT_LT(Pitch(), -30.0f);
  // The target is already a dive, but smoke follows the actual pitch, which is still upwards.
  EXPECT_EQ(Smoke(), 3) << "nose still up after the stall";
  EXPECT_NEAR(Flight().FlightSpeed(), 9.8f, 1e-3f) << "no more bleeding";

  // The plane has to turn from a steep climb past 30 degrees nose down before the dive mode
  // begins.
  while (Pitch() <= 30.0f && frame < 400) {
    Frame();
    ++frame;
  }
  ASSERT_GT(Pitch(), 30.0f);
  EXPECT_EQ(Smoke(), 1);
  // Entering the dive ends the stall.
  EXPECT_FALSE(Flight().HighAltitudeStall());
  EXPECT_NEAR(Flight().FlightSpeed(), 11.8f, 1e-3f) << "the dive adds 2 per frame";
  for (int i = 0; i < 60; ++i) Frame();
  // 45 additions give 99.8, still below 100, so a 46th is made and the speed ends at 101.8. The 61
  // dive frames are more than enough to reach it.
  EXPECT_NEAR(Flight().FlightSpeed(), 9.8f + 2.0f * 46.0f, 1e-2f) << "until the speed reaches 100";
}

TEST_F(MoveControllerTest, LevelFlightBoostsOnceAfterTwoSecondsAndAgainAfterLeavingTheBand) {
  Frame();
  Game().StartGame(false, true);
  // This length gives a pitch of almost exactly 0, in the middle of the level band.
  Flight().ChangeFlightAngle(615.4f);
  const float cruise = Flight().FlightSpeed();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Frame();
    // The timer is loaded in the first level frame and starts to run down only after it.
    EXPECT_EQ(Flight().Timer(), 2.0f) << "the countdown starts";
    int frames = 0;
    // An exact comparison works because nothing changes the speed until the boost.
    while (Flight().FlightSpeed() == cruise && frames < 200) {
      Frame();
      ++frames;
    }
    // 120 frames of 1/60 s make two seconds; their float sum may fall a hair short.
    EXPECT_GE(frames, 120) << "not before two seconds";
    EXPECT_LE(frames, 121);
    EXPECT_NEAR(Flight().FlightSpeed(), cruise + 50.0f, 1e-3f);
    EXPECT_EQ(Smoke(), 2);
    EXPECT_EQ(Propeller("Propeller A"), 3.0f);
    for (int i = 0; i < 30; ++i) Frame();
    // Staying level does not start a second countdown, so the speed holds.
    EXPECT_NEAR(Flight().FlightSpeed(), cruise + 50.0f, 1e-3f) << "once per stay in the band";

    // A pitch of 20 is outside the level band, and leaving the band is what allows another boost.
    Plane().SetEulerAngles({20, 0, 0});
    Frame();
    EXPECT_EQ(Smoke(), 3);
    Plane().SetEulerAngles({0, 0, 0});
    // Setting the wing length computes the speed afresh, which removes the 50 added by the boost.
    Flight().ChangeFlightAngle(615.4f);  // back to cruise speed for the next round
  }
}

TEST_F(MoveControllerTest, NoCountdownBeforeTheGameStarts) {
  Frame();
  Flight().ChangeFlightAngle(615.4f);
  const float cruise = Flight().FlightSpeed();
  // More than three seconds, well beyond the two that a running countdown would need.
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(Flight().Timer(), 0.0f);
  EXPECT_EQ(Flight().FlightSpeed(), cruise);
  EXPECT_EQ(Smoke(), 3);
}

TEST_F(MoveControllerTest, LandingFromSixtyWinsOnceOnItsHundredNineteenthBrakingFrame) {
  RestartAt(1);
  Frame();
  Game().StartGame(false, true);
  // (2000 - 800) / 20 = 60.
  Flight().ChangeFlightAngle(800.0f);  // speed 60
  ASSERT_EQ(Flight().FlightSpeed(), 60.0f);
  auto strip = engine_->GetWorld().CreateObject("Strip");
  strip->SetTag("LandingStrip");
  // The box is 220 long, so it reaches from 10 behind the plane to 210 ahead, enough for the whole
  // braking run.
  strip->GetTransform().SetPosition(Plane().Position() + glm::vec3(0, 0, 100));
  auto box = strip->AddComponent<engine::BoxCollider>();
  box->SetSize({20, 4, 220});
  // A solid collider would not let the plane pass into the strip; a trigger only reports the
  // contact.
  box->SetIsTrigger(true);

  while (EventCount("triggerEnter") == 0 && engine::Time::FrameCount() < 100) Frame();
  ASSERT_EQ(EventCount("triggerEnter"), 1u);
  const float heldY = Flight().VerticalPositionY();
  EXPECT_NEAR(Flight().FlightSpeed(), 59.5f, 1e-4f) << "the entry frame brakes once";
  while (EventCount("win") == 0 && engine::Time::FrameCount() < 400) {
    // Compared exactly: while braking the height is held at the value stored on entry, not merely
    // kept close to it.
    EXPECT_EQ(Plane().Position().y, heldY);
    Frame();
  }
  ASSERT_EQ(EventCount("win"), 1u);
  // The entry frame is the first braking frame, so a distance of 118 makes the win the 119th. At
  // 0.5 per frame that takes 59.5 off the 60.
  EXPECT_EQ(Events("win")[0]["frame"].get<long>() - Events("triggerEnter")[0]["frame"].get<long>(), 118);
  EXPECT_EQ(Flight().FlightSpeed(), 0.0f);
  EXPECT_FALSE(Game().MStartGame);
  EXPECT_TRUE(Game().MFinish);
  EXPECT_NEAR(Propeller("Propeller A"), 1.98f, 1e-5f);

  for (int i = 0; i < 240; ++i) Frame();
  // The plane stands still on the strip for four more seconds without winning again.
  EXPECT_EQ(EventCount("win"), 1u);
  EXPECT_EQ(EventCount("passenger"), 7u);
  EXPECT_EQ(Propeller("Propeller A"), Propeller("Propeller B"));
  EXPECT_GT(Propeller("Propeller A"), 0.0f) << "the animators keep the last positive value";
}

// The dive adds speed only while the nose is down by more than 30 degrees, even once the
// dive has been allowed; and entering it puts the propellers back to their base speed.
TEST_F(MoveControllerTest, DiveAccelerationAndPropellerResetOnlyWhileDiving) {
  Frame();
  Game().StartGame(false, true);
  Flight().ChangeFlightAngle(996.0f);
  Plane().SetEulerAngles({-40, 0, 0});
  while (!Flight().HighAltitudeStall()) Frame();
  ASSERT_TRUE(Flight().DiveAllowed());
  // Checked before the wing is set again, because that would put the propellers back to 2.
  ASSERT_LT(Propeller("Propeller A"), 2.0f) << "the climb slowed the propellers";

  Plane().SetEulerAngles({0, 0, 0});
  // The dive stays allowed from the stall, while pitch and target are now level.
  Flight().ChangeFlightAngle(615.4f);
  Game().MLanding = true;  // no level-flight boost to confuse the speed
  const float cruise = Flight().FlightSpeed();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Flight().FlightSpeed(), cruise) << "level flight: no dive acceleration";

  Plane().SetEulerAngles({40, 0, 0});
  Flight().ChangeFlightAngle(200.0f);  // speed 90, nose down
  // The wing change above has already reset the propellers, so a different value is needed to show
  // that the dive resets them too.
  Object("Propeller A").GetComponent<engine::Animator>()->SetFloat("time", 0.5f);
  Frame();
  EXPECT_EQ(Propeller("Propeller A"), 2.0f) << "the dive resets the propellers";
  EXPECT_FLOAT_EQ(Flight().FlightSpeed(), 92.0f) << "and accelerates";
}

// The landing brake needs both a strip under the plane and a landing level; the stop
// and its win need the attempt not to be lost.
TEST_F(MoveControllerTest, BrakingOnlyInLandingLevelsAndNoLandingStopAfterALoss) {
  struct Case {
    const char* name;
    int level;
    bool lostOnTheStrip;
    bool brakes, wins;
  };
  const Case cases[] = {
      {"landing level", 1, false, true, true},
      {"flight level", 0, false, false, false},
      {"lost on the strip", 1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh scene, so events and strips of the case before do not count.
    RestartAt(c.level);
    Frame();
    Game().StartGame(false, true);
    Flight().ChangeFlightAngle(800.0f);  // speed 60
    Plane().SetEulerAngles({0, 0, 0});
    auto strip = engine_->GetWorld().CreateObject("Strip");
    strip->SetTag("LandingStrip");
    // Centred on the plane and 400 long, so contact comes in the next frame.
    strip->GetTransform().SetPosition(Plane().Position());
    auto box = strip->AddComponent<engine::BoxCollider>();
    box->SetSize({20, 4, 400});
    box->SetIsTrigger(true);
    Frame();
    ASSERT_TRUE(Flight().Landing());
    // The loss comes after the landing has begun, so braking is already under way when the attempt
    // ends.
    if (c.lostOnTheStrip) Game().GameOver();
    // Both values are read just before the next frame, so one frame is enough to show braking.
    const float speed = Flight().FlightSpeed();
    const float propeller = Propeller("Propeller A");
    Frame();
    EXPECT_EQ(Flight().FlightSpeed() < speed, c.brakes);
    // Longer than the 119 frames that a full stop from 60 takes, so a win that is still missing
    // will not come.
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(EventCount("win"), c.wins ? 1u : 0u);
    EXPECT_EQ(Propeller("Propeller A") < propeller, c.wins) << "the stop winds the propellers down";
  }
}

TEST_F(MoveControllerTest, ControlPropellerIgnoresZeroAndNegativeSpeeds) {
  Frame();
  struct Case {
    float speed, shown;
  };
  // The order matters: each ignored value must leave the previous one showing. 0.25 shows that
  // small positive speeds are accepted.
  const Case cases[] = {{2.5f, 2.5f}, {0.0f, 2.5f}, {-1.0f, 2.5f}, {0.25f, 0.25f}, {-0.01f, 0.25f}};
  for (const Case& c : cases) {
    Flight().ControlPropeller(c.speed);
    EXPECT_EQ(Propeller("Propeller A"), c.shown) << c.speed;
    EXPECT_EQ(Propeller("Propeller B"), c.shown) << c.speed;
  }
}

// Scene data with a flight speed of 0 would divide by zero: the run says so and the
// plane stays where it is.
TEST_F(MoveControllerTest, ZeroFlightSpeedInTheSettingsIsReportedAndKeepsThePlaneStill) {
  // The data read below holds one number and no references, so both lookups may answer null.
  struct NoReferences : engine::ReadContext {
    engine::Ref<engine::SceneObject> ResolveObject(const std::string&) override { return nullptr; }
    std::shared_ptr<engine::Asset> ResolveAsset(const std::string&, const std::type_info&) override { return nullptr; }
  } context;
  // Only the named field is given in the data. The settings are a shared instance, so the
  // controller sees the zero in its next frame.
  engine::ReadFields(engine::DescribeFieldsOf<Settings>(), Settings::Instance(), engine::Json{{"m_flightSpeed", 0}},
                     context);
  Frame();
  EXPECT_EQ(log_->Count("Settings m_flightSpeed is 0: the flight speed is divided by it, so the plane will not move"),
            1);
  Flight().ChangeFlightAngle(300.0f);
  Frame();
  // The division is skipped, so the speed is 0 and not infinite.
  EXPECT_EQ(Flight().FlightSpeed(), 0.0f);
  EXPECT_EQ(Plane().Position(), glm::vec3(0, 20, 0));
}

TEST(MoveControllerAngles, WrapAndUnwrap) {
  struct Case {
    float angle, wrapped, unwrapped;
  };
  // Wrapping drops full turns and then takes 360 off results above 180: 540 gives 180 and 190
  // gives -170, but -190 stays. Unwrapping changes only negative angles: -370 becomes -10 and then
  // 350, while 540 passes through.
  const Case cases[] = {{0, 0, 0},       {180, 180, 180}, {190, -170, 190},  {359, -1, 359},
                        {540, 180, 540}, {-10, -10, 350}, {-190, -190, 170}, {-370, -10, 350}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MoveController::WrapAngle(c.angle), c.wrapped) << c.angle;
    EXPECT_FLOAT_EQ(MoveController::UnwrapAngle(c.angle), c.unwrapped) << c.angle;
  }
}

}  // namespace
