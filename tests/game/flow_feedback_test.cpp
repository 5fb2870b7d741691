// What the game tells the player, in the real game scene: what ended an attempt, what
// a win achieved, the reward for a ring, the crash shake and the camera's pull back after
// a crash, the first level's drawing hint and the pitch gauge while drawing.
#include <algorithm>
#include <set>

#include "engine/core/input.h"
#include "engine/render/camera.h"
#include "engine/render/camera_rig.h"
#include "flow_game_scene.h"
#include "game/flow/ground.h"
#include "game/flow/level_lesson.h"
#include "game/flow/level_stars.h"

namespace {

using engine::Prefs;
using flow_testing::GameSceneTest;

class FeedbackTest : public GameSceneTest {
 protected:
  std::string TextOf(const std::string& path) { return Object(path).GetComponent<engine::Text>()->GetText(); }
  // The last recorded event of a type.
  static engine::Json LastEvent(const std::string& type) {
    engine::Json found;
    for (const auto& event : engine::Journal::Events())
      if (event["type"] == type) found = event;
    return found;
  }
  // Holds the pointer on a straight stroke of about `units` canvas units along the bottom
  // of the pad, without lifting.
  void HoldStroke(float units) {
    const engine::ScreenRect pad = Object("Canvas/DrawPad").GetComponent<engine::UIRect>()->GetScreenRect();
    const glm::vec2 start{pad.min.x + 10.0f, pad.min.y + 10.0f};
    engine_->device.SetPointer(start, true);
    RunFrames(1);
    engine_->device.SetPointer(start + glm::vec2(units / LineManager::Instance()->UnitsPerPixel(), 0.0f), true);
    RunFrames(1);
  }
  void Lift() {
    engine_->device.SetPointer(engine::Input::PointerPosition(), false);
    RunFrames(1);
  }
};

// Every cause of a loss has words of its own on the lose panel and a name in the journal.
TEST_F(FeedbackTest, TheLosePanelSaysWhatEndedTheAttempt) {
  struct Case {
    int level;
    const char* volume;  // a tag, or the path of one volume
    float noseDown;      // the plane's pitch as it meets the volume
    const char* title;
    const char* reason;
  };
  const Case cases[] = {
      {FLIGHT_LEVEL, "Water", 0.0f, "Splashed into the sea!", "water"},
      {FLIGHT_LEVEL, "Rock", 0.0f, "Crashed into a rock!", "rock"},
      {FLIGHT_LEVEL, "wall", 0.0f, "Hit the wall!", "wall"},
      {LANDING_LEVEL, "World/LandingBeach/Dune", 0.0f, "Hit the ground!", "ground"},
      {LANDING_LEVEL, "LandingStrip", 25.0f, "Landed too hard!", "hardLanding"},
      {LANDING_LEVEL, "wall", 0.0f, "Overshot the strip!", "overshoot"},
  };
  std::set<std::string> titles;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    LoadGameAt(c.level);
    Tap("Canvas/PanelStart/StartButton");
    if (c.noseDown != 0.0f) {
      Flight().ChangeFlightAngle(0.0f);
      Airplane().SetEulerAngles({c.noseDown, 0.0f, 0.0f});
      RunFrames(1);
    }
    // Just inside the volume's top, as a plane coming down meets it.
    const flow_testing::Box box =
        Bounds(std::string(c.volume).find('/') == std::string::npos ? Volume(c.volume) : Object(c.volume));
    Airplane().SetPosition({box.Center().x, box.max.y + 3.0f - 0.2f, box.Center().z});
    RunFrames(2);
    ASSERT_TRUE(Object("Canvas/PanelLose").ActiveSelf());
    EXPECT_EQ(TextOf("Canvas/PanelLose/Title"), c.title);
    EXPECT_EQ(LastEvent("gameOver")["reason"], c.reason);
    titles.insert(c.title);
  }
  EXPECT_EQ(titles.size(), std::size(cases));
}

// Losing at the wall first keeps the wall's words when the falling plane then explodes.
TEST_F(FeedbackTest, TheFirstCauseOfALossKeepsItsWords) {
  LoadGameAt(FLIGHT_LEVEL);
  Tap("Canvas/PanelStart/StartButton");
  PutPlaneInto(Volume("wall"));
  PutPlaneInto(Volume("Water"));
  EXPECT_TRUE(Game().EffectGameOver());
  EXPECT_EQ(TextOf("Canvas/PanelLose/Title"), "Hit the wall!");
  EXPECT_EQ(Events("gameOver"), 1);
}

// A ring rewards at once and counts; the win panel then says what the attempt did,
// passengers included as they step out after a landing.
TEST_F(FeedbackTest, ARingIsRewardedAndTheWinPanelCountsWhatThePlayerDid) {
  LoadGameAt(LANDING_LEVEL);
  Tap("Canvas/PanelStart/StartButton");
  engine::SceneObject& reward = Object("Canvas/RingReward/Text");
  EXPECT_FALSE(reward.ActiveSelf());
  const float restY = reward.GetComponent<engine::UIRect>()->AnchoredPosition().y;
  PutPlaneInto(Volume("Ring"));
  EXPECT_EQ(Game().RingsPassed(), 1);
  EXPECT_TRUE(reward.ActiveSelf());
  EXPECT_EQ(reward.GetComponent<engine::Text>()->GetText(), "Ring 1!");
  RunFrames(30);
  EXPECT_GT(reward.GetComponent<engine::UIRect>()->AnchoredPosition().y, restY) << "the message rises";
  RunFrames(60);
  EXPECT_FALSE(reward.ActiveSelf()) << "gone after its 1.2 seconds";
  EXPECT_EQ(reward.GetComponent<engine::UIRect>()->AnchoredPosition().y, restY);

  Game().Win();
  RunFrames(1);
  EXPECT_EQ(TextOf("Canvas/PanelWin/Title"), "Well flown!");
  // The beach's one ring passed: all three stars.
  EXPECT_EQ(TextOf("Canvas/PanelWin/Summary"), "\u2605\u2605\u2605\nRings: 1 of 1\nParachutists: 4\nPassengers: 1");
  RunFrames(4 * 60);
  EXPECT_EQ(TextOf("Canvas/PanelWin/Summary"), "\u2605\u2605\u2605\nRings: 1 of 1\nParachutists: 4\nPassengers: 7");
}

// Stars come from the share of the level's rings passed; the best of each level is
// kept, a later win with fewer stars says what the best was, and a stored value that is
// no number of stars is reported and read as none.
TEST_F(FeedbackTest, StarsCountTheRingsAndTheBestOfEachLevelIsKept) {
  struct Share {
    int passed, count, stars;
  };
  for (const Share& c : {Share{0, 2, 1}, Share{1, 2, 2}, Share{2, 2, 3}, Share{0, 0, 3}, Share{3, 7, 1}, Share{4, 7, 2},
                         Share{6, 7, 2}, Share{7, 7, 3}, Share{9, 7, 3}})
    EXPECT_EQ(LevelStars::For(c.passed, c.count), c.stars) << c.passed << " of " << c.count;

  struct Win {
    int rings;              // passed on the way
    const char* firstLine;  // of the summary
    int stored;             // the best kept after the win
  };
  LoadGameAt(FLIGHT_LEVEL);
  ASSERT_EQ(Game().RingCount(), 2);
  for (const Win& w : {Win{1, "\u2605\u2605\u2606", 2}, Win{0, "\u2605\u2606\u2606  best \u2605\u2605\u2606", 2},
                       Win{2, "\u2605\u2605\u2605", 3}}) {
    SCOPED_TRACE(w.firstLine);
    LoadGameAt(FLIGHT_LEVEL);
    for (int ring = 0; ring < w.rings; ++ring) Game().RingPassed();
    Game().Win();
    RunFrames(1);
    EXPECT_EQ(TextOf("Canvas/PanelWin/Summary").substr(0, TextOf("Canvas/PanelWin/Summary").find('\n')), w.firstLine);
    EXPECT_EQ(Prefs::GetInt("Stars.Flight"), w.stored);
    EXPECT_EQ(LastEvent("win")["stars"], LevelStars::For(w.rings, 2));
  }

  for (const bool text : {false, true}) {
    SCOPED_TRACE(text ? "a text" : "an integer out of range");
    if (text)
      Prefs::SetString("Stars.Flight", "three");
    else
      Prefs::SetInt("Stars.Flight", 9);
    LoadGameAt(FLIGHT_LEVEL);
    log_->Clear();
    Game().Win();
    RunFrames(1);
    const auto messages = log_->Messages();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& m) {
                              return m.rfind("stored \"Stars.Flight\" is not a number of stars", 0) == 0;
                            }),
              1);
    EXPECT_EQ(TextOf("Canvas/PanelWin/Summary").rfind("\u2605\u2606\u2606\n", 0), 0u) << "no best shown";
    EXPECT_EQ(Prefs::GetInt("Stars.Flight"), 1) << "the win's stars replace what was no number of stars";
  }
}

// The last level's win says every level has been flown; the first time it also opens
// the second plane model, which the next attempt flies; later rounds open nothing more.
TEST_F(FeedbackTest, FlyingTheLastLevelSaysSoAndUnlocksTheNextPlane) {
  struct Round {
    const char* title;
    int planesUnlocked;
  };
  const Round rounds[] = {{"All levels flown!\nNew plane unlocked!", 2}, {"All levels flown!", 2}};
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.title);
    LoadGameAt(LEVEL_COUNT - 1);
    Game().Win();
    EXPECT_EQ(TextOf("Canvas/PanelWin/Title"), round.title);
    EXPECT_EQ(Prefs::GetInt("Level"), 0) << "the game goes on from the first level";
    EXPECT_EQ(Prefs::GetInt("PlanesUnlocked"), round.planesUnlocked);
    EXPECT_EQ(Prefs::GetInt("Plane"), 1);
    TapToReload("Canvas/PanelWin/ContinueButton");
    EXPECT_EQ(ShownLevel(), 0);
    EXPECT_EQ(Game().Plane().Get(), &Object("World/Airplane/OneEngine01"));
  }
}

TEST_F(FeedbackTest, WinsBeforeTheLastLevelUnlockNothing) {
  LoadGameAt(FLIGHT_LEVEL);
  Game().Win();
  EXPECT_EQ(TextOf("Canvas/PanelWin/Title"), "Well flown!");
  EXPECT_FALSE(Prefs::HasKey("PlanesUnlocked"));
  EXPECT_EQ(Prefs::GetInt("Plane", 0), 0);
}

// After a crash the camera pulls back from it, shaking about its resting place: it ends
// outside every rock, wall and sea of the level, with the crash in view. The cases fly
// into a rock, crash with the camera inside the rock (its rig where the plane is), and
// go into a landing level's ground, which lies all around the camera.
TEST_F(FeedbackTest, ACrashShakesTheCameraAndPullsItBackOutOfTheGeometry) {
  enum class Crash { FlyIntoRock, CameraInRock, IntoGround };
  struct Case {
    const char* name;
    int level;
    Crash crash;
  };
  const Case cases[] = {
      {"flown into a rock", FLIGHT_LEVEL, Crash::FlyIntoRock},
      {"camera inside the rock", FLIGHT_LEVEL, Crash::CameraInRock},
      {"into the ground", LANDING_LEVEL, Crash::IntoGround},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadGameAt(c.level);
    DrawStroke(615.0f);
    engine::Transform& rig = Object("World/Airplane/CameraRig").GetTransform();
    engine::SceneObject& cameraObject = Object("World/Airplane/CameraRig/Main Camera");
    engine::Transform& camera = cameraObject.GetTransform();
    const glm::vec3 rest = camera.LocalPosition();
    if (c.crash == Crash::IntoGround) {
      const auto volumes = Volumes("Rock");
      const auto ground = std::find_if(volumes.begin(), volumes.end(),
                                       [](const engine::SceneObject* v) { return v->GetComponent<Ground>(); });
      ASSERT_NE(ground, volumes.end());
      PutPlaneInto(**ground);
    } else {
      engine::SceneObject& rock = Volume("Rock");
      const flow_testing::Box box = Bounds(rock);
      if (c.crash == Crash::CameraInRock) {
        Object("World/Airplane/CameraRig").GetComponent<engine::CameraRig>()->SetEnabled(false);
        rig.SetLocalPosition({0.0f, -2.0f, 0.0f});
        PutPlaneInto(rock);
      } else {
        Airplane().SetPosition({box.Center().x, box.Center().y, box.min.z - 12.0f});
        for (int frame = 0; frame < 60 && !Game().EffectGameOver(); ++frame) RunFrames(1);
      }
    }
    ASSERT_TRUE(Game().EffectGameOver());
    const glm::vec3 crash = Airplane().Position();
    const float before = glm::distance(camera.Position(), crash);

    bool shook = false;
    for (int frame = 0; frame < 25; ++frame) {
      RunFrames(1);
      shook = shook || camera.LocalPosition() != rest;
    }
    EXPECT_TRUE(shook);
    RunFrames(45);
    EXPECT_EQ(camera.LocalPosition(), rest) << "back at rest after half a second";
    const glm::vec3 p = camera.Position();
    RunFrames(10);
    EXPECT_EQ(camera.Position(), p) << "at rest after a second";
    EXPECT_GT(glm::distance(p, crash), before) << "pulled back";
    for (const char* tag : {"Rock", "wall", "Water"})
      for (const engine::SceneObject* volume : Volumes(tag)) {
        const flow_testing::Box box = Bounds(*volume);
        EXPECT_FALSE(glm::all(glm::lessThanEqual(box.min, p)) && glm::all(glm::lessThanEqual(p, box.max)))
            << "the camera is inside " << volume->Name();
      }
    const glm::vec3 seen = cameraObject.GetComponent<engine::Camera>()->WorldToScreenPoint(crash);
    EXPECT_GT(seen.z, 0.0f) << "the crash is in front of the camera";
    EXPECT_TRUE(seen.x > 0.0f && seen.x < 540.0f && seen.y > 0.0f && seen.y < 960.0f)
        << "the crash is on the screen, at " << seen.x << ", " << seen.y;
  }
}

// While a stroke is drawn the gauge names the pitch its length will give, in flight
// and landing levels; it hides when the stroke is applied.
TEST_F(FeedbackTest, TheGaugeShowsThePitchOfTheStrokeBeingDrawn) {
  struct Case {
    int level;
    float units;
    const char* label;
  };
  const Case cases[] = {{0, 200, "Dive  -54\u00b0"},
                        {0, 615, "Level  0\u00b0"},
                        {0, 780, "Climb  21\u00b0"},
                        {0, 950, "Stall!  44\u00b0"},
                        {LANDING_LEVEL, 950, "Climb  17\u00b0"},
                        {LANDING_LEVEL, 100, "Dive  -27\u00b0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.units << " units");
    LoadGameAt(c.level);
    engine::SceneObject& gauge = Object("Canvas/PitchGauge/Gauge");
    EXPECT_FALSE(gauge.ActiveSelf());
    HoldStroke(c.units);
    ASSERT_TRUE(gauge.ActiveSelf());
    EXPECT_EQ(TextOf("Canvas/PitchGauge/Gauge/Label"), c.label);
    const float share = Object("Canvas/PitchGauge/Gauge/Marker").GetComponent<engine::UIRect>()->AnchorMin().x;
    EXPECT_NEAR(share, c.units / 1000.0f, 0.005f);
    Lift();
    RunFrames(1);
    EXPECT_FALSE(gauge.ActiveSelf());
  }
}

// On a landing level the gauge shows, over its bands, the strokes whose glide from where
// the plane is meets the strip, and names them: those strokes land, and strokes a little
// shorter or longer do not. A flight level shows no landing band.
TEST_F(FeedbackTest, TheLandingBandShowsTheStrokesThatLand) {
  engine::SceneObject* band = nullptr;
  float shortest = 0.0f;
  float longest = 0.0f;
  {
    LoadGameAt(LANDING_LEVEL);
    RunFrames(10);
    band = &Object("Canvas/PitchGauge/Gauge/Land");
    HoldStroke(300);
    ASSERT_TRUE(band->ActiveSelf());
    const engine::UIRect& rect = *band->GetComponent<engine::UIRect>();
    shortest = rect.AnchorMin().x * 1000.0f;
    longest = rect.AnchorMax().x * 1000.0f;
    EXPECT_EQ(TextOf("Canvas/PitchGauge/Gauge/Label").rfind("Dive", 0), 0u);
    Lift();
    LoadGameAt(LANDING_LEVEL);
    RunFrames(10);
    HoldStroke((shortest + longest) / 2.0f);
    EXPECT_EQ(TextOf("Canvas/PitchGauge/Gauge/Label").rfind("Land  ", 0), 0u)
        << TextOf("Canvas/PitchGauge/Gauge/Label");
    Lift();
  }
  ASSERT_GT(longest - shortest, 15.0f) << "a band a player can hit";
  struct Case {
    float length;
    bool lands;
  };
  const Case cases[] = {{shortest - 15.0f, false},
                        {shortest + 4.0f, true},
                        {(shortest + longest) / 2.0f, true},
                        {longest - 4.0f, true},
                        {longest + 15.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " units, band " << shortest << " to " << longest);
    LoadGameAt(LANDING_LEVEL);
    RunFrames(10);
    const int winsBefore = Events("win");
    DrawStroke(c.length);
    for (int frame = 0; frame < 60 * 60 && !Game().AttemptOver(); ++frame) RunFrames(1);
    EXPECT_EQ(Events("win") - winsBefore, c.lands ? 1 : 0);
  }

  LoadGameAt(FLIGHT_LEVEL);
  RunFrames(10);
  HoldStroke(500);
  EXPECT_FALSE(Object("Canvas/PitchGauge/Gauge/Land").ActiveSelf());
  Lift();
}

// Each teaching level shows a finger drawing its lesson's stroke under the lesson's
// line until the first wing, also after the start button; it steps aside while the
// player draws. Other levels do not show it.
TEST_F(FeedbackTest, TeachingLevelsShowTheirStrokeUntilTheFirstWing) {
  for (int level : {0, FLIGHT_LEVEL, LANDING_LEVEL}) {
    SCOPED_TRACE(LEVELS[level]);
    LoadGameAt(level);
    engine::SceneObject& hint = Object("Canvas/DrawPad/StrokeHint/Teach");
    engine::UIRect& finger = *Object("Canvas/DrawPad/StrokeHint/Teach/Finger").GetComponent<engine::UIRect>();
    const LevelLesson* lesson = Game().Lesson();
    ASSERT_TRUE(lesson);
    EXPECT_TRUE(hint.ActiveSelf());
    EXPECT_EQ(TextOf("Canvas/DrawPad/StrokeHint/Teach/Caption"), lesson->Line());
    const float x = finger.AnchoredPosition().x;
    RunFrames(30);
    EXPECT_GT(finger.AnchoredPosition().x, x) << "the finger moves along the stroke";
    RunFrames(90);
    EXPECT_NEAR(Object("Canvas/DrawPad/StrokeHint/Teach/Trail").GetComponent<engine::UIRect>()->SizeDelta().x,
                lesson->StrokeLength(), 1e-3f)
        << "the whole stroke is drawn";
    Tap("Canvas/PanelStart/StartButton");
    EXPECT_TRUE(hint.ActiveSelf()) << "the start button alone gives no wing";
    HoldStroke(300);
    EXPECT_FALSE(hint.ActiveSelf());
    Lift();
    RunFrames(1);
    EXPECT_FALSE(hint.ActiveSelf()) << "not after the first stroke";
  }

  LoadGameAt(4);
  RunFrames(10);
  EXPECT_FALSE(Game().Lesson());
  EXPECT_FALSE(Object("Canvas/DrawPad/StrokeHint/Teach").ActiveSelf());
}

// Passengers stand a moment where they appear, walk 2.5 units a second for 3 seconds
// the way they face, level, and then stand.
TEST_F(FeedbackTest, PassengersWalkAwayFromThePlaneAndStop) {
  LoadGameAt(LANDING_LEVEL);
  Tap("Canvas/PanelStart/StartButton");
  Game().Win();
  const std::vector<engine::SceneObject*> first = Named("Passenger");
  ASSERT_EQ(first.size(), 1u);
  engine::Transform& passenger = first[0]->GetTransform();
  const glm::vec3 born = passenger.Position();
  RunFrames(10);
  EXPECT_EQ(passenger.Position(), born) << "standing at first";
  RunFrames(4 * 60);
  const glm::vec3 walked = passenger.Position() - born;
  EXPECT_NEAR(walked.y, 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(walked), 7.5f, 1e-2f);
  glm::vec3 facing = passenger.Forward();
  facing.y = 0.0f;
  EXPECT_GT(glm::dot(glm::normalize(walked), glm::normalize(facing)), 0.999f);
  const glm::vec3 stood = passenger.Position();
  RunFrames(60);
  EXPECT_EQ(passenger.Position(), stood);
}

}  // namespace
