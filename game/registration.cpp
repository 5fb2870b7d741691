#include "game/registration.h"

#include "engine/core/types.h"
#include "game/flight/glide_path_marker.h"
#include "game/flight/move_controller.h"
#include "game/flight/run_report.h"
#include "game/flow/camera_follow.h"
#include "game/flow/camera_shake.h"
#include "game/flow/cheat_panel.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_sounds.h"
#include "game/flow/ground.h"
#include "game/flow/landing_level.h"
#include "game/flow/level_lesson.h"
#include "game/flow/level_select.h"
#include "game/flow/level_stage.h"
#include "game/flow/level_theme.h"
#include "game/flow/lose_message.h"
#include "game/flow/mute_button.h"
#include "game/flow/people_controller.h"
#include "game/flow/plane_parameters.h"
#include "game/flow/reward_popup.h"
#include "game/flow/settings.h"
#include "game/flow/tween_manager.h"
#include "game/flow/walker.h"
#include "game/flow/win_summary.h"
#include "game/wing/form_wing.h"
#include "game/wing/line_manager.h"
#include "game/wing/pitch_gauge.h"
#include "game/wing/stroke_hint.h"

namespace game {

namespace {

void RegisterComponents() {
  engine::RegisterComponent<GameManager>("GameManager");
  engine::RegisterComponent<Settings>("Settings");
  engine::RegisterComponent<PlaneParameters>("PlaneParameters");
  engine::RegisterComponent<CameraFollow>("CameraFollow");
  engine::RegisterComponent<PeopleController>("PeopleController");
  engine::RegisterComponent<TweenManager>("TweenManager");
  engine::RegisterComponent<MoveController>("MoveController");
  engine::RegisterComponent<GlidePathMarker>("GlidePathMarker");
  engine::RegisterComponent<LineManager>("LineManager");
  engine::RegisterComponent<FormWing>("FormWing");
  engine::RegisterComponent<MuteButton>("MuteButton");
  engine::RegisterComponent<CameraShake>("CameraShake");
  engine::RegisterComponent<RewardPopup>("RewardPopup");
  engine::RegisterComponent<LoseMessage>("LoseMessage");
  engine::RegisterComponent<WinSummary>("WinSummary");
  engine::RegisterComponent<Walker>("Walker");
  engine::RegisterComponent<PitchGauge>("PitchGauge");
  engine::RegisterComponent<StrokeHint>("StrokeHint");
  engine::RegisterComponent<LandingLevel>("LandingLevel");
  engine::RegisterComponent<Ground>("Ground");
  engine::RegisterComponent<LevelTheme>("LevelTheme");
  engine::RegisterComponent<LevelLesson>("LevelLesson");
  engine::RegisterComponent<LevelStage>("LevelStage");
  engine::RegisterComponent<LevelSelect>("LevelSelect");
}

// The game's one subsystem, after the framework's, and the phases it takes:
//   before the frame     RunReport's scene start record: the stored level and label
//                        a scene starts with, taken before its first frame
//   scene unloading      the same record: the next scene's are taken afresh
void RegisterSystems() { RunReport::Register(); }

}  // namespace

void Register() {
  RegisterComponents();
  GameSounds::Register();
  RegisterSystems();
  // Debug options for testers join the panel once the first scene is up.
  CheatPanel::Register();
}

}  // namespace game
