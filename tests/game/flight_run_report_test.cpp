// The game's keys of the run report, read from the rig scene as a run goes on.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "flight_rig.h"
#include "game/flight/run_report.h"

namespace {

using flight_testing::FlightRigTest;

class RunReportTest : public FlightRigTest {
 protected:
  // Built anew on every call, so a report taken earlier keeps its values while the run goes on.
  engine::Json Report() { return RunReport::Build(engine::Time::FrameCount()); }
  // The box is centred on the plane, so the two overlap at once, and the physics step run by hand
  // delivers the entry without a frame in between. The volume stays in the scene, and a later call
  // adds another at the plane's position of that moment.
  void Enter(const std::string& tag) {
    auto volume = engine_->GetWorld().CreateObject("Volume " + tag);
    volume->SetTag(tag);
    volume->GetTransform().SetPosition(Plane().Position());
    auto box = volume->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    engine::PhysicsSystem::Current().FixedStep();
  }
};

TEST_F(RunReportTest, ShowsTheLevelThePlaneAndThePadBeforeTheFirstFrame) {
  const engine::Json report = Report();
  EXPECT_EQ(report["level"], 0);
  EXPECT_EQ(report["levelLabel"], "Level 1");
  EXPECT_EQ(report["outcome"], "playing");
  engine::Json plane = report["plane"];
  const glm::vec3 seen = engine::Camera::Main()->WorldToScreenPoint(Game().Plane()->GetTransform().Position());
  EXPECT_EQ(plane["screen"], engine::Json::array({seen.x, seen.y})) << "the plane model's centre on screen";
  // The screen point depends on the camera and is checked above. With it removed the rest compares
  // as a whole, so a missing or additional key fails too.
  plane.erase("screen");
  EXPECT_EQ(plane, engine::Json::parse(R"({"position": [0, 20, 0], "pitch": 0, "targetPitch": 0, "speed": 0})"));
  // On the 540 by 960 screen the pad spans 10% to 90% of the width (54 to 486) and 10% to 60% of
  // the height (96 to 576).
  EXPECT_EQ(report["pad"], engine::Json::parse(R"({"x0": 54, "y0": 96, "x1": 486, "y1": 576})"));
}

TEST_F(RunReportTest, FollowsTheFlight) {
  Frame();
  Stroke({{100, 200}, {170, 200}});
  for (int i = 0; i < 10; ++i) Frame();
  const engine::Json plane = Report()["plane"];
  const glm::vec3 p = Plane().Position();
  EXPECT_EQ(plane["position"], engine::Json::array({p.x, p.y, p.z}));
  EXPECT_FLOAT_EQ(plane["speed"].get<float>(), Flight().FlightSpeed());
  // The stroke stays inside the pad, and the formula gives 80 - 18.2 = 61.8 degrees.
  EXPECT_FLOAT_EQ(plane["targetPitch"].get<float>(), 80.0f - 130.0f * 0.14f) << "70 pixels are 140 canvas units";
  EXPECT_FLOAT_EQ(plane["pitch"].get<float>(), MoveController::WrapAngle(Plane().EulerAngles().x));
  // Shows that the plane has really begun to turn, so the comparison above is not one of two
  // zeros.
  EXPECT_GT(plane["pitch"].get<float>(), 1.0f);
}

TEST_F(RunReportTest, OutcomeIsTheFirstOfWinAndLossAndLevelStaysTheOnePlayed) {
  Frame();
  Enter("Finish");
  Frame();
  engine::Json report = Report();
  EXPECT_EQ(report["outcome"], "won");
  EXPECT_EQ(report["level"], 0) << "the stored level has moved on to " << engine::Prefs::GetInt("Level");
  EXPECT_EQ(report["levelLabel"], "Level 1");
  Enter("Water");
  // The later crash volume leaves the win standing.
  EXPECT_EQ(Report()["outcome"], "won");

  Game().Restart();
  // The restarted scene is read only after frames have run. Game() and Plane() look their
  // instances up on each call, so the lines below see the new attempt.
  Frame();
  Frame();
  report = Report();
  EXPECT_EQ(report["outcome"], "playing");
  EXPECT_EQ(report["level"], 1);
  EXPECT_EQ(report["levelLabel"], "Level 2");
  Enter("Rock");
  EXPECT_EQ(Report()["outcome"], "lost");
}

}  // namespace
