// The flight controller's reactions to the tagged trigger volumes it enters and leaves.
// Each case puts a volume on the plane and runs one physics step on its own, so the
// state seen afterwards is the reaction alone, before any per-frame step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iomanip>
#include <ostream>
#include <vector>

#include "engine/core/assets.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/material.h"
#include "flight_rig.h"

namespace {

using flight_testing::FlightRigTest;

struct FlightState {
  float speed, targetPitch, turnRate, pitch, brakingRatio, verticalY;
  bool limit, landing, gameOver, finish, landingLevel, planeShown;
  engine::Color cylinder;
  std::size_t wins, gameOvers, explosions, parachutists;
  int explosionEffect;
  std::string loseReason;  // the game over's, empty without one

  bool operator==(const FlightState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FlightState& s) {
  return out << "{speed " << s.speed << ", target " << s.targetPitch << ", rate " << s.turnRate << ", pitch " << s.pitch
             << ", braking " << s.brakingRatio << ", heldY " << s.verticalY << ", limit " << s.limit << ", landing "
             << s.landing << ", MGameOver " << s.gameOver << ", MFinish " << s.finish << ", MLanding " << s.landingLevel
             << ", plane shown " << s.planeShown << ", cylinder (" << s.cylinder.r << ", " << s.cylinder.g << ", "
             << s.cylinder.b << ", " << s.cylinder.a << "), wins " << s.wins << ", game overs " << s.gameOvers
             << ", explosions " << s.explosions << " (effect " << s.explosionEffect << "), lost to \"" << s.loseReason
             << "\", parachutists " << s.parachutists << "}";
}

class FlightTriggersTest : public FlightRigTest {
 protected:
  FlightState Snapshot() {
    const MoveController& f = Flight();
    const auto explosions = Events("explosion");
    const auto gameOvers = Events("gameOver");
    return {f.FlightSpeed(),
            f.TargetPitch(),
            f.FlightAngleSpeed(),
            MoveController::WrapAngle(Plane().EulerAngles().x),
            f.BrakingRatio(),
            f.VerticalPositionY(),
            f.MLimitFlightReached,
            f.Landing(),
            Game().MGameOver,
            Game().MFinish,
            Game().MLanding,
            Object("TwoEngine").ActiveSelf(),
            engine_->Assets().Load<engine::Material>("rig_cylinder_zone")->GetColor(),
            EventCount("win"),
            EventCount("gameOver"),
            explosions.size(),
            EventCount("parachutist"),
            explosions.empty() ? -1 : explosions.back()["effect"].get<int>(),
            gameOvers.empty() ? "" : gameOvers.back()["reason"].get<std::string>()};
  }

  // Turns the plane so that the controller's next reading of its pitch is the one
  // nearest to pitch, and returns that reading. Frames of no time run the per-frame
  // step without moving or turning the plane. The Euler conversion rounds, so the
  // input is tried at neighbouring floats; some pitches (15 among them) are never read
  // exactly, but the floats on either side of them are.
  float SetPitchReading(float pitch) {
    float best = pitch;
    float bestError = INFINITY;
    for (float direction : {1000.0f, -1000.0f}) {
      float angle = pitch;
      for (int step = 0; step < 64 && bestError > 0.0f; ++step) {
        Plane().SetEulerAngles({angle, 0, 0});
        engine_->Frame(0.0);
        const float error = std::abs(Flight().CorrectAngle() - pitch);
        if (error < bestError) {
          best = angle;
          bestError = error;
        }
        angle = std::nextafter(angle, direction);
      }
    }
    Plane().SetEulerAngles({best, 0, 0});
    engine_->Frame(0.0);
    return Flight().CorrectAngle();
  }

  engine::SceneObject& AddVolume(const std::string& tag) {
    auto volume = engine_->GetWorld().CreateObject("Volume " + tag);
    volume->SetTag(tag);
    volume->GetTransform().SetPosition(Plane().Position());
    auto box = volume->AddComponent<engine::BoxCollider>();
    box->SetSize({4, 4, 4});
    box->SetIsTrigger(true);
    return *volume;
  }

  void PhysicsStep() { engine::PhysicsSystem::Current().FixedStep(); }
};

TEST_F(FlightTriggersTest, EntryAndExitTables) {
  const engine::Color green{0.5f, 0.9f, 0.1f, 0.3f};
  const engine::Color red{0.9f, 0.1f, 0.1f, 0.3f};
  struct Case {
    const char* tag;
    float pitch;
    bool leave;  // enter, then leave: the effect checked is the leave's
    std::function<void(FlightState&)> effect;
  };
  auto none = [](FlightState&) {};
  auto explodes = [](int effect, const char* reason) {
    return [effect, reason](FlightState& s) {
      s.explosions = 1;
      s.explosionEffect = effect;
      s.loseReason = reason;
      s.gameOvers = 1;
      s.gameOver = true;
      s.planeShown = false;
    };
  };
  auto lands = [](FlightState& s) {
    s.pitch = 0;
    s.targetPitch = 0;
    s.turnRate = 1;
    s.landing = true;
    s.brakingRatio = 0.5f;
    s.verticalY = 19;  // the plane flies at 20
    s.finish = true;
  };
  const Case cases[] = {
      {"wall", 0, false,
       [](FlightState& s) {
         s.turnRate = 3;
         s.targetPitch = 60;
         s.limit = true;
         s.speed = 100;
         s.gameOvers = 1;
         s.gameOver = true;
         s.loseReason = "wall";
       }},
      {"Water", 0, false, explodes(0, "water")},
      {"Rock", 0, false, explodes(1, "rock")},
      {"Ring", 0, false, [](FlightState& s) { s.parachutists = 1; }},
      {"Cylinder", 0, false, [&](FlightState& s) { s.cylinder = green; }},
      {"Finish", 10, false,
       [](FlightState& s) {
         s.wins = 1;
         s.landingLevel = true;
         s.pitch = 0;
         s.targetPitch = 0;
         s.turnRate = 1;
       }},
      {"LandingStrip", 0, false, lands},
      {"LandingStrip", std::nextafter(15.0f, 0.0f), false, lands},
      {"LandingStrip", std::nextafter(15.0f, 100.0f), false, explodes(1, "hardLanding")},
      {"LandingStrip", -14.5f, false, lands},
      {"LandingStrip", -15, false, none},
      {"LandingStrip", -40, false, none},
      {"LandingStrip", 25, false, explodes(1, "hardLanding")},
      {"Cylinder", 0, true, [&](FlightState& s) { s.cylinder = red; }},
      {"LandingStrip", 0, true, [](FlightState& s) { s.landing = false; }},
      {"Wall", 0, false, none},
      {"water", 0, false, none},
      {"ROCK", 0, false, none},
      {"ring", 0, false, none},
      {"cylinder", 0, false, none},
      {"finish", 0, false, none},
      {"Landingstrip", 0, false, none},
      {"", 0, false, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.tag << "\" at pitch " << std::setprecision(9) << c.pitch
                                    << (c.leave ? ", leaving" : ""));
    RestartAt(0);
    Frame();
    Game().StartGame(false, true);
    Flight().ChangeFlightAngle(500.0f);  // speed 75, target 15
    const float reading = SetPitchReading(c.pitch);
    ASSERT_NEAR(reading, c.pitch, 4e-6f);
    if (std::abs(c.pitch - 15.0f) < 1e-5f) {
      ASSERT_EQ(reading, c.pitch) << "the side of 15 matters";
    }
    engine::SceneObject& volume = AddVolume(c.tag);
    FlightState before = Snapshot();
    PhysicsStep();
    if (c.leave) {
      volume.GetTransform().SetPosition(Plane().Position() + glm::vec3(0, 1000, 0));
      before = Snapshot();
      PhysicsStep();
    }
    FlightState expected = before;
    c.effect(expected);
    EXPECT_EQ(Snapshot(), expected);
  }
}

TEST_F(FlightTriggersTest, EachRingStartsAParachutistRoutineHostedByTheController) {
  Frame();
  engine::SceneObject& ring = AddVolume("Ring");
  PhysicsStep();
  ring.GetTransform().SetPosition(Plane().Position() + glm::vec3(0, 1000, 0));
  PhysicsStep();
  ring.GetTransform().SetPosition(Plane().Position());
  PhysicsStep();
  EXPECT_EQ(EventCount("parachutist"), 2u) << "each routine drops its first parachutist at once";
  // Both routines wait on the plane's controller: deactivating the plane ends them
  // before either starts the next jump on the game manager.
  Plane().Owner().SetActive(false);
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_EQ(EventCount("parachutist"), 2u);
}

TEST_F(FlightTriggersTest, FinishInAFlightLevelTurnsLaterWingsIntoLandingPitches) {
  Frame();
  Game().StartGame(false, true);
  AddVolume("Finish");
  PhysicsStep();
  ASSERT_TRUE(Game().MLanding);
  Flight().ChangeFlightAngle(0.0f);
  EXPECT_FLOAT_EQ(Flight().TargetPitch(), 32.0f);
  Flight().ChangeFlightAngle(615.4f);
  const float cruise = Flight().FlightSpeed();
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(Flight().FlightSpeed(), cruise) << "no level-flight boost after the finish";
}

// An attempt keeps the first outcome it had: after a loss nothing wins it and only a
// plane that has not exploded yet still crashes, into whatever would have destroyed it;
// after a win nothing loses it.
TEST_F(FlightTriggersTest, AnAttemptKeepsItsFirstOutcome) {
  struct Case {
    const char* name;
    std::vector<const char*> volumes;  // entered one after the other
    float pitch;                       // nose-down degrees while they are met
    std::size_t wins, gameOvers, explosions, parachutists;
  };
  const Case cases[] = {
      {"crash then finish", {"Rock", "Finish"}, 0, 0, 1, 1, 0},
      {"wall then finish", {"wall", "Finish"}, 0, 0, 1, 0, 0},
      {"wall then water still explodes", {"wall", "Water"}, 0, 0, 1, 1, 0},
      {"wall then rock still explodes", {"wall", "Rock"}, 0, 0, 1, 1, 0},
      {"wall then a steep strip still explodes", {"wall", "LandingStrip"}, 25, 0, 1, 1, 0},
      {"wall then a gentle strip does not", {"wall", "LandingStrip"}, 5, 0, 1, 0, 0},
      {"crash then ring", {"Water", "Ring"}, 0, 0, 1, 1, 0},
      {"finish then wall", {"Finish", "wall"}, 0, 1, 0, 0, 0},
      {"finish then rock", {"Finish", "Rock"}, 0, 1, 0, 0, 0},
      {"finish then a steep strip", {"Finish", "LandingStrip"}, 25, 1, 0, 0, 0},
      {"finish twice", {"Finish", "Finish"}, 0, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartAt(0);
    Frame();
    Game().StartGame(false, true);
    Flight().ChangeFlightAngle(500.0f);
    SetPitchReading(c.pitch);
    for (const char* tag : c.volumes) {
      engine::SceneObject& volume = AddVolume(tag);
      PhysicsStep();
      volume.GetTransform().SetPosition(Plane().Position() + glm::vec3(0, 1000, 0));
      PhysicsStep();
    }
    EXPECT_EQ(EventCount("win"), c.wins);
    EXPECT_EQ(EventCount("gameOver"), c.gameOvers);
    EXPECT_EQ(EventCount("explosion"), c.explosions);
    EXPECT_EQ(EventCount("parachutist"), c.parachutists);
    if (c.gameOvers == 1) {
      const std::string first = c.volumes.front();
      EXPECT_EQ(Snapshot().loseReason, first == "wall"    ? "wall"
                                       : first == "Water" ? "water"
                                                          : "rock")
          << "the first loss names the attempt's end";
    }
    EXPECT_EQ(engine::Prefs::GetInt("Level"), c.wins == 1 ? 1 : 0) << "progress stored once at most";
    EXPECT_EQ(Object("Panel Win").ActiveSelf(), c.wins == 1);
    EXPECT_EQ(Object("Panel Lose").ActiveSelf(), c.gameOvers == 1);
    if (c.wins == 1) {
      EXPECT_EQ(Flight().FlightSpeed(), 75.0f) << "the wall's dive does not happen";
    }
  }
}

// The finish of a flight level wins before it turns the landing mode on: the win is a
// flight level's, which lets no passengers out.
TEST_F(FlightTriggersTest, TheFinishSetsTheLandingModeOnlyAfterTheWin) {
  Frame();
  Game().StartGame(false, true);
  AddVolume("Finish");
  PhysicsStep();
  EXPECT_EQ(EventCount("win"), 1u);
  EXPECT_TRUE(Game().MLanding);
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_EQ(EventCount("passenger"), 0u);
}

// Above the ceiling the altitude band does not reset the turn rate; the finish does.
TEST_F(FlightTriggersTest, TheFinishSetsTheTurnRateToOneAboveTheCeiling) {
  Frame();
  Game().StartGame(false, true);
  const glm::vec3 p = Plane().Position();
  Plane().SetPosition({p.x, 400.0f, p.z});
  engine_->Frame(0.0);
  ASSERT_EQ(Flight().FlightAngleSpeed(), 10.0f) << "the ceiling's rate";
  AddVolume("Finish");
  PhysicsStep();
  EXPECT_EQ(Flight().FlightAngleSpeed(), 1.0f);
}

}  // namespace
