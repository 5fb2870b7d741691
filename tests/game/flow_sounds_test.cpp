// The game's sound in the real scene: the on-screen switch, the hum that follows the
// plane, and a sound at each moment the player should hear.
#include "flow_game_scene.h"

#include <functional>
#include <memory>
#include <span>

#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "game/flow/effect_numbers.h"
#include "game/flow/game_sounds.h"
#include "game/flow/mute_button.h"

namespace {

using flow_testing::GameSceneTest;

// Takes the mixed sound and keeps none of it: the audio system mixes only for a listener.
class Listener final : public engine::AudioSink {
 public:
  void Write(std::span<const std::int16_t>) override {}
};

class GameSoundsTest : public GameSceneTest {
 protected:
  // Loads the game scene with something listening to it.
  void LoadHeardGame() {
    LoadGame();
    // The sink is added after each load, and the test keeps no pointer of its own to it.
    engine_->GetSystem<engine::AudioSystem>()->AddSink(std::make_shared<Listener>());
  }
  engine::Mixer& Mixer() { return engine_->GetSystem<engine::AudioSystem>()->GetMixer(); }
  std::string MuteLabel() { return Object("Canvas/MuteButton/Label").GetComponent<engine::Text>()->GetText(); }
};

TEST_F(GameSoundsTest, TheSwitchOnScreenMutesAndUnmutesAndKeepsTheChoice) {
  LoadGame();
  EXPECT_EQ(MuteLabel(), MuteButton::SOUND_ON_TEXT);
  Tap("Canvas/MuteButton");
  EXPECT_TRUE(engine::Audio::Muted());
  EXPECT_EQ(engine::Prefs::GetInt(engine::Audio::MUTED_KEY), 1);
  EXPECT_EQ(MuteLabel(), MuteButton::SOUND_OFF_TEXT);
  EXPECT_FALSE(Game().MStartGame) << "a tap on the switch is not a stroke";

  // This goes past the button, so the label can only change by reading the state in the next
  // frame.
  engine::Audio::SetMuted(false);  // as the M key does
  RunFrames(1);
  EXPECT_EQ(MuteLabel(), MuteButton::SOUND_ON_TEXT) << "the label follows whatever changed the choice";
  // Two taps mute and unmute again, so the stored choice must return from 1 to 0.
  Tap("Canvas/MuteButton");
  Tap("Canvas/MuteButton");
  EXPECT_FALSE(engine::Audio::Muted());
  EXPECT_EQ(engine::Prefs::GetInt(engine::Audio::MUTED_KEY), 0);
}

TEST_F(GameSoundsTest, TheHumFollowsSpeedAndPitchAndTheLoseTuneFollowsTheCrash) {
  LoadHeardGame();
  const engine::LoopVoice* hum = Mixer().Loop(GameSounds::ENGINE);
  ASSERT_NE(hum, nullptr) << "the engine idles before the first stroke";
  EXPECT_NEAR(hum->Hz(), GameSounds::HUM_IDLE_HZ, 1.0f);

  std::vector<float> pitches;
  for (const float stroke : {900.0f, 100.0f}) {
    DrawStroke(stroke);
    // While the nose turns at a steady speed, the hum follows the pitch: a climb
    // labours lower, a dive races higher.
    RunFrames(20);  // past the voice's glide to the stroke's speed
    const float speed = Flight().FlightSpeed();
    const float turning = hum->Hz();
    RunFrames(40);
    ASSERT_EQ(Flight().FlightSpeed(), speed);
    if (stroke > 615.0f)
      EXPECT_LT(hum->Hz(), turning - 1.0f) << "stroke " << stroke;
    else
      EXPECT_GT(hum->Hz(), turning + 1.0f) << "stroke " << stroke;
    pitches.push_back(hum->Hz());
  }
  EXPECT_GT(pitches[1], pitches[0] + 10.0f) << "a short stroke flies faster and sounds higher";

  for (int frame = 0; frame < 300 && Mixer().PlayingCount() > 0; ++frame) RunFrames(1);
  PutPlaneInto(Volume("Water"));
  EXPECT_EQ(Mixer().PlayingCount(), 1u) << "the splash alone: the lose tune waits until it has been heard";
  RunFrames(60);
  EXPECT_EQ(Mixer().PlayingCount(), 2u) << "the lose tune over the splash's tail";
  EXPECT_TRUE(Game().EffectGameOver());
  EXPECT_EQ(Mixer().Loop(GameSounds::ENGINE), nullptr) << "faded out and gone";
}

TEST_F(GameSoundsTest, EachMomentOfTheGamePlaysASound) {
  const struct {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"start button", [this] { Tap("Canvas/PanelStart/StartButton"); }},
      {"sound switch", [this] { Tap("Canvas/MuteButton"); }},
      {"ring", [this] { PutPlaneInto(Volume("Ring")); }},
      {"water", [this] { PutPlaneInto(Volume("Water")); }},
      {"rock", [this] { PutPlaneInto(Volume("Rock")); }},
      {"finish", [this] { PutPlaneInto(Volume("Finish")); }},
      {"boost", [this] { Game().SmokeWing(SmokeEffect::BOOST); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadHeardGame();
    for (int frame = 0; frame < 300 && Mixer().PlayingCount() > 0; ++frame) RunFrames(1);
    ASSERT_EQ(Mixer().PlayingCount(), 0u) << "the sounds of the case before have ended";
    c.act();
    EXPECT_GT(Mixer().PlayingCount(), 0u);
  }
}

}  // namespace
