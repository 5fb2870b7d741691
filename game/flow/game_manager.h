#pragma once
// The game scene's controller for one attempt at a level: picks the plane, shows the
// stored level, owns the panels and buttons, holds the play-state flags, and runs the
// win, loss, restart, crash, smoke, parachutist and passenger sequences. Progress lives
// in the preferences store under "Level", "TextLevel" and "Plane", and "PlanesUnlocked"
// counts the plane models playing has opened (absent reads 1): flying the last level
// unlocks the next model and puts the player in it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/fields.h"
#include "engine/core/prefs.h"
#include "engine/core/prefs_change.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/template_ref.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/camera_shake.h"
#include "game/flow/level_lesson.h"
#include "game/flow/level_stage.h"
#include "game/flow/lose_message.h"
#include "game/flow/reward_popup.h"
#include "game/flow/singleton.h"
#include "game/flow/win_summary.h"

class GameManager : public Singleton<GameManager> {
 public:
  static void DescribeFields(engine::FieldBuilder<GameManager>& f);

  // Play-state flags shared with the drawing input and the flight controller.
  bool MStartGame = false;
  bool MGameOver = false;
  bool MFinish = false;
  bool MLanding = false;

  void StartGame(bool panel, bool start);
  // Stops the flight where it is (the game's time stands still) and shows the pause
  // panel; only while the attempt is being flown. Resume goes on from the same frame.
  void Pause();
  void Resume();
  bool Paused() const { return m_paused; }
  void ShowHint(bool isFlag);
  // An attempt has one outcome: the first of Win and GameOver decides it, and every
  // later call of either does nothing.
  void Win();
  void GameOver(LoseReason reason = LoseReason::Wall);
  bool AttemptWon() const { return m_attemptWon; }
  bool AttemptOver() const { return m_attemptWon || MGameOver; }
  // Reloads build index 0.
  void Restart();
  // Plays level (an index into the levels) from the next load, numbered level + 1, and
  // reloads; an index that names no level does nothing.
  void PlayLevel(int level);
  // A level's name: its template's file name ("Flight" for "levels/Flight"), which also
  // names its stars in the store; "" for an index that names no level.
  std::string LevelName(int level) const;
  // The stored "Level" (0 when absent).
  int LoadLevel() const;
  // White when defaultColor, pure red otherwise.
  void ChangeTouchColor(bool defaultColor);
  void ChangeColorCylinder(const engine::Color& color);

  // At most one explosion per scene: the splash for water, the crash for anything else.
  // Ends the attempt for that reason unless it is already over. The released camera
  // then pulls back from the crash, out of the level's rocks, walls and water.
  void Explosion(engine::Transform& transformPlane, LoseReason reason);
  // A ring was flown through: counted for the win panel and rewarded on screen.
  void RingPassed();
  // Shows smoke effect numberSmoke (one of SmokeEffect) alone; 50 when it has just
  // switched SmokeEffect::BOOST on.
  int SmokeWing(int numberSmoke);
  engine::Routine JumpingParachutists();
  engine::Routine ExitPassenger();
  // The lose tune, once the crash has been heard.
  engine::Routine LoseTuneAfterCrash();

  // A landing level carries a LandingLevel component (asking loads that level's template);
  // an index that names no level is no landing level.
  bool IsLandingLevel(int level) const;

  // Read-only views for tests, the run report and the level verifier. Only the level
  // played is built; the others' templates are read when first asked for.
  const std::vector<engine::TemplateRef>& Levels() const { return m_templateLevels; }
  const engine::Ref<engine::SceneObject>& LevelShown() const { return m_levelShown; }
  const engine::Ref<engine::SceneObject>& Plane() const { return m_plane; }
  int ValuePassenger() const { return m_valuePassenger; }
  int CountParachutist() const { return m_countParachutist; }
  int RingsPassed() const { return m_ringsPassed; }
  // The rings of the level shown, and the stars its win earned (0 before a win) and
  // the best it had earned before this attempt.
  int RingCount() const { return static_cast<int>(m_rings.size()); }
  int Stars() const { return m_stars; }
  int BestStarsBefore() const { return m_bestStarsBefore; }
  // False once this attempt can no longer earn every star: more of the level's rings
  // lie wholly behind the plane, which never flies back, than it has passed.
  bool EveryStarWithinReach() const;
  int ParachutistsJumped() const { return m_parachutistsJumped; }
  // The index of the level object shown, chosen when the game manager is created.
  std::size_t LevelPlayed() const { return m_levelPlayed; }
  // The lesson of the level shown, if it teaches one (null before the first frame).
  const LevelLesson* Lesson() const;
  bool EffectGameOver() const { return m_effectGameOver; }

 protected:
  // Reads the template of the level the store names, so that a level file that cannot
  // be used fails the scene load rather than its first frame.
  void Preload() override;
  void InitSingleton() override;
  void OnStart() override;
  // The back key pauses a flight and resumes a paused one; losing the focus pauses it.
  void OnUpdate() override;
  // The cylinder material is an asset that outlives the scene: the scene leaves it as it
  // found it, so that a reload starts with the colour the scene was made with.
  void OnDestroy() override;

 private:
  // Builds the level's parachutists as it loads, so that a jump mid-flight copies nothing.
  void StockParachutists();
  engine::Routine AfterJumpParachutist(engine::Ref<engine::SceneObject> parachutist);
  // The level number shown as the store holds it: 0 when absent, and a negative one,
  // which no win stores, is reported and read as 0.
  static int LoadText(const engine::PrefsStore& store);
  // Add their key to a change of the progress, which Save then stores as one commit.
  void SaveText(engine::PrefsChange& progress, int value);
  void SaveLevel(engine::PrefsChange& progress, int level);
  // The change that build makes of the store's progress, read and written as one
  // transaction. A change that cannot be stored is lost but does not stop the game;
  // the first such loss of the run is told to the player. False when it was lost.
  bool Save(const std::function<engine::PrefsChange(const engine::PrefsStore&)>& build);
  void Lose(LoseReason reason);
  void ReleaseCamera();
  engine::Routine PullCameraBack(glm::vec3 crash);
  // Opens the next plane model, if there is one, and flies it from the next attempt.
  bool UnlockNextPlane(const engine::PrefsStore& store, engine::PrefsChange& progress);

  std::vector<engine::TemplateRef> m_templateLevels;
  engine::Ref<LevelStage> m_levelStage;
  std::vector<engine::Ref<engine::SceneObject>> m_allPlane;
  engine::Ref<engine::SceneObject> m_otherPartPlane;
  engine::Ref<engine::Transform> m_placeJump;
  engine::Ref<engine::SceneObject> m_mainCamera;
  std::vector<engine::Ref<engine::SceneObject>> m_templateExplosion;
  std::vector<engine::Ref<engine::SceneObject>> m_templateParachutists;
  std::vector<engine::Ref<engine::SceneObject>> m_templatePassenger;
  std::shared_ptr<engine::Material> m_cylinder;
  engine::Ref<engine::Image> m_touchColor;
  engine::Ref<engine::SceneObject> m_panelStart;
  engine::Ref<engine::SceneObject> m_panelLose;
  engine::Ref<engine::SceneObject> m_panelWin;
  engine::Ref<engine::SceneObject> m_hint;
  engine::Ref<engine::SceneObject> m_callToDraw;  // optional: the start panel's line, which the hint replaces
  engine::Ref<engine::Button> m_startGame;
  engine::Ref<engine::Button> m_restart;
  engine::Ref<engine::Button> m_replay;
  engine::Ref<engine::Button> m_continue;
  // Optional: the pause button shown while flying, its panel and the panel's resume and
  // quit buttons (quit hidden where the application cannot end itself).
  engine::Ref<engine::Button> m_pause;
  engine::Ref<engine::SceneObject> m_panelPause;
  engine::Ref<engine::Button> m_resume;
  engine::Ref<engine::Button> m_quit;
  std::vector<engine::Ref<engine::Text>> m_level;
  std::vector<engine::Ref<engine::SceneObject>> m_smoke;
  // Feedback, all optional.
  engine::Ref<LoseMessage> m_loseMessage;
  engine::Ref<WinSummary> m_winSummary;
  engine::Ref<RewardPopup> m_ringReward;
  engine::Ref<engine::ParticleBurst> m_ringSparks;
  engine::Ref<CameraShake> m_cameraShake;

  bool m_paused = false;
  float m_timeScaleBeforePause = 1.0f;
  bool m_effectGameOver = false;
  bool m_attemptWon = false;
  std::size_t m_levelPlayed = 0;  // the level shown, whatever the store holds
  engine::Ref<engine::SceneObject> m_levelShown;
  engine::Ref<LevelLesson> m_lesson;  // the level shown's, found once when it is built
  int m_countParachutist = 0;
  engine::Ref<engine::SceneObject> m_plane;
  int m_valuePassenger = 0;
  int m_ringsPassed = 0;
  std::vector<engine::Ref<engine::Collider>> m_rings;
  int m_stars = 0;
  int m_bestStarsBefore = 0;
  int m_parachutistsJumped = 0;
  std::optional<engine::Color> m_cylinderColorAtLoad;  // set once this instance registered
};
