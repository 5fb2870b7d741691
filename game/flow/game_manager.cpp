/*
 * Takes one attempt at a level from scene load to a single outcome. The stored plane and level are
 * checked and chosen at creation, the level is built at the first frame, and its tagged rings then
 * set the stock of parachutists and the stars that can be won. Win and Lose both return early once
 * the attempt is over, so whichever comes first decides it, and Explosion reaches a loss through
 * Lose. Progress goes through Save into the preferences, and the next attempt begins by reloading
 * the scene, which reads them again. Jumps, passengers, the crash camera and the late lose tune
 * run as routines beside the frame updates.
 */
#include "game/flow/game_manager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/journal.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera_rig.h"
#include "game/flight/move_controller.h"
#include "game/flow/crash_camera.h"
#include "game/flow/effect_numbers.h"
#include "game/flow/game_sounds.h"
#include "game/flow/journal_events.h"
#include "game/flow/landing_level.h"
#include "game/flow/level_stars.h"
#include "game/flow/progress_keys.h"
#include "game/flow/trigger_tags.h"
#include "game/wing/line_manager.h"

namespace {
// Paid by SmokeWing each time the boost smoke comes on, not for each frame it stays on.
constexpr int SMOKE_BONUS = 50;
constexpr int PARACHUTIST_TEMPLATES = 4;  // a jump draws one of the first four templates
constexpr int JUMPS_PER_SERIES = 4;
// The copies of each parachutist template built as a level loads, at most: a series of
// jumps per ring, every jump of which may draw the same template.
constexpr std::size_t MOST_STOCKED_JUMPS = 32;
constexpr float JUMP_IMPULSE = 7.0f;  // along world x
// ExitPassenger stops starting itself again once this many have left the plane.
constexpr int PASSENGERS = 7;
constexpr float PASSENGER_DROP = 3.0f;   // passengers stand this far below the plane's parent
constexpr float LOSE_TUNE_DELAY = 0.9f;  // seconds after a crash, once its blast has died down

// A count of 0 has no valid index, so callers that test with this need no separate check for an
// empty list. For a count of 3, the indices 0 to 2 pass, while -1 and 3 do not.
bool InRange(int stored, std::size_t count) { return stored >= 0 && static_cast<std::size_t>(stored) < count; }

// Stored indices come from outside the program: one that does not name an object of
// the scene plays index 0 and says so, without rewriting what is stored. A scene that
// lists no objects at all cannot be played and is reported to the caller.
std::size_t CheckedIndex(int stored, std::size_t count, const char* key, const char* field,
                         const engine::Object* context) {
  // This has to come before the fallback: with an empty list even index 0 would name nothing. With
  // three objects, a stored 7 is reported and 0 is returned.
  if (count == 0) throw std::out_of_range(std::string("GameManager: the scene gives no objects in ") + field);
  if (InRange(stored, count)) return static_cast<std::size_t>(stored);
  engine::Prefs::ReportUnusable(key,
                                std::string("stored \"") + key + "\" = " + std::to_string(stored) +
                                    " names no object of the scene (" + std::to_string(count) +
                                    " available); playing index 0",
                                context);
  return 0;
}
}  // namespace

// The minimum counts cover the lists that are indexed by fixed numbers, so a new effect number
// needs its COUNT raised and an entry in the scene. The level and plane lists carry none, because
// CheckedIndex throws when they are empty. Several of the buttons, panels and effects may be left
// unset, and the code tests those before each use.
void GameManager::DescribeFields(engine::FieldBuilder<GameManager>& f) {
  f.Add("m_templateLevels", &GameManager::m_templateLevels)
      .Add("m_levelStage", &GameManager::m_levelStage)
      .Add("m_allPlane", &GameManager::m_allPlane)
      .Add("m_otherPartPlane", &GameManager::m_otherPartPlane)
      .Add("m_placeJump", &GameManager::m_placeJump)
      .Add("m_mainCamera", &GameManager::m_mainCamera)
      .Add("m_templateExplosion", &GameManager::m_templateExplosion, engine::MinCount{ExplosionEffect::COUNT})
      .Add("m_templateParachutists", &GameManager::m_templateParachutists,
           engine::MinCount{static_cast<std::size_t>(PARACHUTIST_TEMPLATES)})
      .Add("m_templatePassenger", &GameManager::m_templatePassenger, engine::MinCount{1})
      .Add("m_cylinder", &GameManager::m_cylinder)
      .Add("m_touchColor", &GameManager::m_touchColor)
      .Add("m_panelStart", &GameManager::m_panelStart)
      .Add("m_panelLose", &GameManager::m_panelLose)
      .Add("m_panelWin", &GameManager::m_panelWin)
      .Add("m_hint", &GameManager::m_hint)
      .Add("m_callToDraw", &GameManager::m_callToDraw)
      .Add("m_startGame", &GameManager::m_startGame)
      .Add("m_restart", &GameManager::m_restart)
      .Add("m_replay", &GameManager::m_replay)
      .Add("m_continue", &GameManager::m_continue)
      .Add("m_pause", &GameManager::m_pause)
      .Add("m_panelPause", &GameManager::m_panelPause)
      .Add("m_resume", &GameManager::m_resume)
      .Add("m_quit", &GameManager::m_quit)
      .Add("m_level", &GameManager::m_level)
      .Add("m_smoke", &GameManager::m_smoke, engine::MinCount{SmokeEffect::COUNT})
      .Add("m_loseMessage", &GameManager::m_loseMessage)
      .Add("m_winSummary", &GameManager::m_winSummary)
      .Add("m_ringReward", &GameManager::m_ringReward)
      .Add("m_ringSparks", &GameManager::m_ringSparks)
      .Add("m_cameraShake", &GameManager::m_cameraShake);
}

// Loads the template that InitSingleton picks from the same stored index. A bad index falls back
// to 0 without a report here, since InitSingleton makes that report, and an empty list or
// reference loads nothing.
void GameManager::Preload() {
  const int stored = LoadLevel();
  const std::size_t index = InRange(stored, m_templateLevels.size()) ? static_cast<std::size_t>(stored) : 0;
  if (index < m_templateLevels.size() && m_templateLevels[index]) m_templateLevels[index].Load();
}

void GameManager::InitSingleton() {
  // All planes go off before one goes on, so exactly one is active whatever the scene was saved
  // with.
  for (auto& plane : m_allPlane) plane->SetActive(false);
  const std::size_t chosen =
      CheckedIndex(engine::Prefs::GetInt(PLANE_KEY, 0), m_allPlane.size(), PLANE_KEY, "m_allPlane", this);
  m_allPlane[chosen]->SetActive(true);
  m_plane = m_allPlane[chosen];
  LineManager::Instance()->SetupPlane(m_plane);
  MoveController::Instance()->SetupCamera(m_mainCamera);
  // Kept so that OnDestroy can undo what ChangeColorCylinder does during play. It stays empty if
  // the choice of a plane above throws, and OnDestroy then leaves the colour alone.
  m_cylinderColorAtLoad = m_cylinder->GetColor();
  // Chosen before any first frame, so that every component's OnStart sees the level played.
  m_levelPlayed = CheckedIndex(LoadLevel(), m_templateLevels.size(), LEVEL_KEY, "m_templateLevels", this);
}

void GameManager::OnDestroy() {
  if (m_cylinderColorAtLoad && m_cylinder) m_cylinder->SetColor(*m_cylinderColorAtLoad);
  // A scene left while paused leaves the game's time running again.
  if (m_paused) engine::Time::SetTimeScale(m_timeScaleBeforePause);
}

// The order matters in the second half: the level must be built before its rings can be collected,
// and the rings must be known before StockParachutists works out how many copies to make.
void GameManager::OnStart() {
  engine::Time::SetTargetFrameRate(60);
  MGameOver = false;
  for (auto* button : {&m_startGame, &m_restart, &m_replay, &m_continue})
    (*button)->AddClickListener(GameSounds::Click);
  m_startGame->AddClickListener([this] { StartGame(false, true); });
  // All three buttons do the same reload, and the stored level decides what comes up: after a
  // saved win that is the next level, after a loss the one just played.
  for (auto* button : {&m_restart, &m_replay, &m_continue}) (*button)->AddClickListener([this] { Restart(); });
  for (auto* button : {&m_pause, &m_resume, &m_quit})
    if (*button) (*button)->AddClickListener(GameSounds::Click);
  if (m_pause) m_pause->AddClickListener([this] { Pause(); });
  if (m_resume) m_resume->AddClickListener([this] { Resume(); });
  // Where the application cannot end itself (a web page) there is no Quit to offer.
  if (m_quit) {
    m_quit->Owner().SetActive(engine::Application::CanQuit());
    m_quit->AddClickListener([] {
      engine::Journal::Record(GameEvent::QUIT);
      engine::Application::Quit();
    });
  }
  // at(): a scene without levels was reported when the game manager was created.
  m_levelShown = m_levelStage->Build(*m_templateLevels.at(m_levelPlayed).Load());
  m_lesson = m_levelShown->GetComponent<LevelLesson>();
  // Every collider with the ring tag is one entry, so a ring object with two such colliders would
  // be listed twice, which changes both the parachutist stock and EveryStarWithinReach.
  for (const auto& collider : m_levelShown->GetComponentsInChildren<engine::Collider>(true))
    if (collider->Owner().CompareTag(TriggerTag::RING)) m_rings.push_back(collider);
  StockParachutists();
  const engine::PrefsStore& store = engine::Engine::Current().GetPrefs();
  // A label number of 0 means that none has been stored yet. The builder tests again because the
  // store it is handed may have changed since this first look, and it then returns an empty
  // change.
  if (LoadText(store) == 0) {
    Save([this](const engine::PrefsStore& now) {
      engine::PrefsChange firstRun;
      if (LoadText(now) == 0) SaveText(firstRun, 1);
      return firstRun;
    });
  }
  // The lower bound of 1 matters when the first-run save failed and the store still gives 0.
  const std::string label = "Level " + std::to_string(std::max(1, LoadText(store)));
  for (auto& text : m_level) text->SetText(label);
}

void GameManager::OnUpdate() {
  // A game nobody looks at stands still until the player resumes it.
  if (engine::Application::FocusLost()) Pause();
  // Back toggles the pause. Before the start and after the end of an attempt Pause itself
  // declines, so the key then has no effect.
  if (!engine::Input::BackPressed()) return;
  if (m_paused)
    Resume();
  else
    Pause();
}

// The panel flag says whether the start panel stays visible. The start flag goes into MStartGame,
// without which Pause refuses to act.
void GameManager::StartGame(bool panel, bool start) {
  m_panelStart->SetActive(panel);
  MStartGame = start;
  m_hint->SetActive(false);
  m_restart->Owner().SetActive(true);
  if (m_pause) m_pause->Owner().SetActive(true);
  engine::Journal::Record(GameEvent::START);
}

void GameManager::Pause() {
  // A second pause must not get past this: it would remember the time scale 0 set by the first,
  // and Resume would then leave the game standing still.
  if (m_paused || !MStartGame || AttemptOver()) return;
  m_paused = true;
  m_timeScaleBeforePause = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0.0f);
  if (m_pause) m_pause->Owner().SetActive(false);
  if (m_panelPause) m_panelPause->SetActive(true);
  engine::Journal::Record(GameEvent::PAUSE);
}

void GameManager::Resume() {
  if (!m_paused) return;
  m_paused = false;
  engine::Time::SetTimeScale(m_timeScaleBeforePause);
  if (m_panelPause) m_panelPause->SetActive(false);
  // If the attempt ended while the game was paused, the pause button stays hidden, as Win and Lose
  // leave it.
  if (m_pause) m_pause->Owner().SetActive(!AttemptOver());
  engine::Journal::Record(GameEvent::RESUME);
}

// The hint and the call to draw are shown in turn, never both, when the scene has a call to draw.
void GameManager::ShowHint(bool isFlag) {
  m_hint->SetActive(isFlag);
  if (m_callToDraw) m_callToDraw->SetActive(!isFlag);
}

void GameManager::Win() {
  if (AttemptOver()) return;
  m_attemptWon = true;
  // On a landing the camera stays attached while the passengers get out. Otherwise it is let go
  // here.
  if (MLanding) {
    StartRoutine(ExitPassenger());
  } else {
    ReleaseCamera();
  }
  m_touchColor->Owner().SetActive(false);
  if (m_ringReward) m_ringReward->Hide();
  if (m_pause) m_pause->Owner().SetActive(false);
  m_panelWin->SetActive(true);
  // The shown number counts on from what the store holds when the win is saved (a win
  // of another game on the same store counts too) up to the largest integer, and stays
  // there. The next level follows the one this game played, whatever the store now
  // holds, so a stored index that named no level leads to level 1.
  m_stars = LevelStars::For(m_ringsPassed, RingCount());
  const std::string name = LevelName(static_cast<int>(m_levelPlayed));
  // Read before the save below, which may overwrite it. The new star count is stored only when it
  // beats this one.
  m_bestStarsBefore = LevelStars::Best(name, this);
  const bool allLevelsFlown = m_levelPlayed + 1 >= m_templateLevels.size();
  bool planeUnlocked = false;
  // Besides building the change, this sets planeUnlocked. It may run a second time when the save
  // fails, with its change thrown away, so it must give the same answer when repeated and must not
  // touch anything that counts up.
  const auto progress = [&](const engine::PrefsStore& store) {
    engine::PrefsChange change;
    const int text = std::max(1, LoadText(store));
    SaveText(change, text < std::numeric_limits<int>::max() ? text + 1 : text);
    SaveLevel(change, static_cast<int>(m_levelPlayed) + 1);
    planeUnlocked = allLevelsFlown && UnlockNextPlane(store, change);
    if (m_stars > m_bestStarsBefore) change.SetInt(LevelStars::Key(name), m_stars);
    return change;
  };
  // A win that could not be saved still shows what it would have opened.
  if (!Save(progress)) progress(engine::Engine::Current().GetPrefs());
  // Has to follow the save, because planeUnlocked is false until the builder has run.
  if (m_winSummary) m_winSummary->Show(allLevelsFlown, planeUnlocked);
  engine::Journal::Record(GameEvent::WIN,
                          {{"allLevelsFlown", allLevelsFlown}, {"planeUnlocked", planeUnlocked}, {"stars", m_stars}});
  engine::Audio::Play(GameSounds::WIN);
}

// The stored number is a count, so the planes 0 to count - 1 are open and the count is also the
// index of the next one. With two planes and nothing stored, the count reads as 1: the change
// stores a count of 2 and selects plane 1. After the next full round 2 is no longer below the
// number of planes, so nothing is added and the result is false. A count below 1 is replaced in
// the store only if a plane is unlocked.
bool GameManager::UnlockNextPlane(const engine::PrefsStore& store, engine::PrefsChange& progress) {
  int unlocked = store.GetInt(PLANES_UNLOCKED_KEY, 1);
  if (unlocked < 1) {
    store.ReportUnusable(PLANES_UNLOCKED_KEY,
                         std::string("stored \"") + PLANES_UNLOCKED_KEY + "\" = " + std::to_string(unlocked) +
                             " is below 1; reading 1 instead",
                         this);
    unlocked = 1;
  }
  if (static_cast<std::size_t>(unlocked) >= m_allPlane.size()) return false;
  progress.SetInt(PLANES_UNLOCKED_KEY, unlocked + 1);
  progress.SetInt(PLANE_KEY, unlocked);
  return true;
}

void GameManager::GameOver(LoseReason reason) { Lose(reason); }

// Handles a loss with or without a blast. Only the first loss of an undecided attempt gets past
// the check, so the panel, the journal entry and the tune come once.
void GameManager::Lose(LoseReason reason) {
  if (AttemptOver()) return;
  ReleaseCamera();
  MGameOver = true;
  m_panelLose->SetActive(true);
  if (m_ringReward) m_ringReward->Hide();
  if (m_pause) m_pause->Owner().SetActive(false);
  if (m_loseMessage) m_loseMessage->Show(reason);
  m_touchColor->Owner().SetActive(false);
  engine::Journal::Record(GameEvent::GAME_OVER, {{"reason", LoseMessage::Name(reason)}});
  // Explosion sets this flag before it calls Lose, which is how a crash gets the delayed tune and
  // any other loss the immediate one.
  if (m_effectGameOver)
    StartRoutine(LoseTuneAfterCrash());
  else
    engine::Audio::Play(GameSounds::LOSE);
}

// Moves the camera up to its grandparent, so it no longer follows its direct parent, and switches
// off its rig. Each call climbs one more level, so it must run only once per attempt, which the
// checks at the top of Win and Lose ensure.
void GameManager::ReleaseCamera() {
  engine::Transform& camera = m_mainCamera->GetTransform();
  engine::Transform* parent = camera.Parent();
  camera.SetParent(parent ? parent->Parent() : nullptr);
  if (auto rig = m_mainCamera->GetComponent<engine::CameraRig>()) rig->SetEnabled(false);
}

void GameManager::Restart() {
  engine::Journal::Record(GameEvent::SCENE_RELOAD);
  engine::Scenes::Load(0);
}

// The label counts from 1 and the index from 0, so choosing index 2 stores the label number 3. An
// index outside the list is ignored, without a reload.
void GameManager::PlayLevel(int level) {
  if (!InRange(level, m_templateLevels.size())) return;
  Save([this, level](const engine::PrefsStore&) {
    engine::PrefsChange choice;
    SaveLevel(choice, level);
    SaveText(choice, level + 1);
    return choice;
  });
  Restart();
}

// Keeps the part after the last slash, so "a/b" gives "b". Without a slash the search returns
// npos, and npos + 1 wraps to 0, which keeps the whole name. Win files the best stars under this
// name, so renaming a template separates it from the stars already stored.
std::string GameManager::LevelName(int level) const {
  if (!InRange(level, m_templateLevels.size())) return "";
  const std::string& name = m_templateLevels[static_cast<std::size_t>(level)].Name();
  return name.substr(name.find_last_of('/') + 1);
}

// Has to load the level's template to look for the component, so a call can cost far more than a
// list lookup.
bool GameManager::IsLandingLevel(int level) const {
  if (level < 0 || static_cast<std::size_t>(level) >= m_templateLevels.size()) return false;
  const auto& reference = m_templateLevels[static_cast<std::size_t>(level)];
  return reference && reference.Load()->GetComponent<LandingLevel>();
}

const LevelLesson* GameManager::Lesson() const { return m_lesson.Get(); }

// Returns the stored number unchecked, so callers must test its range before using it as an index.
int GameManager::LoadLevel() const { return engine::Prefs::GetInt(LEVEL_KEY, 0); }
// Takes the store as a parameter so that a save's builder can read the one it is given. A stored
// -4 reads as 0, which OnStart then treats as a first run and replaces with 1.
int GameManager::LoadText(const engine::PrefsStore& store) {
  const int text = store.GetInt(TEXT_LEVEL_KEY, 0);
  if (text >= 0) return text;
  store.ReportUnusable(TEXT_LEVEL_KEY, std::string("stored \"") + TEXT_LEVEL_KEY + "\" = " + std::to_string(text) +
                                           " is below 0; reading 0 instead");
  return 0;
}
void GameManager::SaveText(engine::PrefsChange& progress, int value) { progress.SetInt(TEXT_LEVEL_KEY, value); }

// An index past the end starts the levels over: with three levels, winning index 2 passes 3 here
// and 0 is stored.
void GameManager::SaveLevel(engine::PrefsChange& progress, int level) {
  progress.SetInt(LEVEL_KEY, InRange(level, m_templateLevels.size()) ? level : 0);
}

// Returns false only for a failed write, and any other exception passes through to the caller. The
// warning is tied to the first failed write, so later failures do not repeat it.
bool GameManager::Save(const std::function<engine::PrefsChange(const engine::PrefsStore&)>& build) {
  try {
    engine::Prefs::Update(build);
    return true;
  } catch (const engine::PrefsWriteError& e) {
    if (engine::Prefs::FailedWrites() == 1)
      engine::Log::Warning("progress cannot be saved to '" + e.File().string() + "': " + e.Reason() +
                               ". Play goes on, but what is won from now on is lost when the game ends",
                           this);
    return false;
  }
}

void GameManager::ChangeTouchColor(bool defaultColor) {
  m_touchColor->SetColor(defaultColor ? engine::Color::White() : engine::Color::Red());
}

void GameManager::ChangeColorCylinder(const engine::Color& color) { m_cylinder->SetColor(color); }

// Can be called more than once, but the blast, the hidden plane and the camera move belong to the
// first call. A loss that already came through GameOver still gets its blast, without a second
// Lose. After a win Lose returns at once, so the outcome stands.
void GameManager::Explosion(engine::Transform& transformPlane, LoseReason reason) {
  const int numberExplosion = reason == LoseReason::Water ? ExplosionEffect::SPLASH : ExplosionEffect::CRASH;
  const bool first = !m_effectGameOver;
  if (first) {
    engine::Instantiate(m_templateExplosion.at(static_cast<std::size_t>(numberExplosion)), transformPlane.Position(),
                        glm::quat(1, 0, 0, 0));
    m_plane->SetActive(false);
    m_otherPartPlane->SetActive(false);
    m_effectGameOver = true;
    engine::Journal::Record(GameEvent::EXPLOSION, {{"effect", numberExplosion}});
    engine::Audio::Play(numberExplosion == ExplosionEffect::SPLASH ? GameSounds::SPLASH : GameSounds::CRASH);
  }
  if (!MGameOver) Lose(reason);
  if (!first) return;
  // Starts after Lose, which has by then released the camera from its parent and switched off its
  // rig.
  StartRoutine(PullCameraBack(transformPlane.Position()));
  if (m_cameraShake) m_cameraShake->Shake();
}

// The crash position is taken by value because the routine outlives the call that starts it, and a
// reference to the caller's temporary would dangle after the first wait. The obstacle boxes are
// read once at the start, so the destination does not react to anything that moves later.
engine::Routine GameManager::PullCameraBack(glm::vec3 crash) {
  std::vector<engine::Bounds> obstacles;
  for (const auto& collider : m_levelShown->GetComponentsInChildren<engine::Collider>())
    if (const engine::SceneObject& volume = collider->Owner(); volume.CompareTag(TriggerTag::ROCK) ||
                                                               volume.CompareTag(TriggerTag::WALL) ||
                                                               volume.CompareTag(TriggerTag::WATER))
      obstacles.push_back(collider->WorldBounds());
  engine::Transform& camera = m_mainCamera->GetTransform();
  const glm::vec3 from = camera.Position();
  const glm::vec3 to = CrashCamera::Place(from, crash, obstacles);
  camera.LookAt(crash);
  for (float done = 0.0f; done < 1.0f;) {
    co_await engine::WaitForNextFrame{};
    // The cap makes the last step land exactly on the destination, since the easing gives 1 at 1.
    // Halfway through it gives 0.25 * 2 = 0.5, and at a quarter only 0.0625 * 2.5, about 0.16.
    done = std::min(1.0f, done + engine::Time::DeltaTime() / CrashCamera::PULL_BACK_SECONDS);
    camera.SetPosition(glm::mix(from, to, done * done * (3.0f - 2.0f * done)));  // eased in and out
    camera.LookAt(crash);
  }
}

// Tells whether no ring has been missed so far, with the flight running towards larger z. A ring
// lies behind once its whole box is below the plane's tail: with three behind and two passed one
// was missed, and the result is false. The count passed may run ahead, because a ring can be
// counted before the tail has left it. Without rings or a plane collider the answer is true.
bool GameManager::EveryStarWithinReach() const {
  if (m_rings.empty()) return true;
  const engine::Ref<engine::Collider> plane = MoveController::Instance()->Owner().GetComponent<engine::Collider>();
  if (!plane) return true;
  const float tail = plane->WorldBounds().Min().z;
  const auto behind = std::count_if(m_rings.begin(), m_rings.end(), [tail](const engine::Ref<engine::Collider>& ring) {
    return ring && ring->WorldBounds().Max().z < tail;
  });
  return behind <= m_ringsPassed;
}

// Every call counts, so the caller must report each ring once. The total feeds the stars in Win
// and the comparison in EveryStarWithinReach.
void GameManager::RingPassed() {
  ++m_ringsPassed;
  if (m_ringReward) m_ringReward->Show("Ring " + std::to_string(m_ringsPassed) + "!");
  if (m_ringSparks) m_ringSparks->Play();
}

// Returns the bonus only on the change to boost. Repeating the number of a smoke that is already
// on returns 0 early, so this can be called every frame, while leaving boost and coming back pays
// again. A number outside the list throws.
int GameManager::SmokeWing(int numberSmoke) {
  auto& chosen = m_smoke.at(static_cast<std::size_t>(numberSmoke));
  if (chosen->ActiveSelf()) return 0;
  for (auto& smoke : m_smoke) smoke->SetActive(false);
  chosen->SetActive(true);
  if (numberSmoke == SmokeEffect::BOOST) engine::Audio::Play(GameSounds::BOOST);
  return numberSmoke == SmokeEffect::BOOST ? SMOKE_BONUS : 0;
}

void GameManager::StockParachutists() {
  // Three rings give 12 copies of each template, and from eight rings on the limit of 32 holds.
  const std::size_t jumps = std::min(m_rings.size() * JUMPS_PER_SERIES, MOST_STOCKED_JUMPS);
  if (jumps == 0) return;
  for (int index = 0; index < PARACHUTIST_TEMPLATES; ++index)
    engine::World::Get().StockCopies(*m_templateParachutists.at(static_cast<std::size_t>(index)), jumps);
  // They jump from under the plane's parent and fall on under its parent's (see
  // JumpingParachutists and AfterJumpParachutist).
  if (engine::Transform* parent = m_plane->GetTransform().Parent()) {
    parent->ReserveChildren(jumps);
    if (engine::Transform* above = parent->Parent()) above->ReserveChildren(jumps);
  }
}

// Makes one jump, waits half a second and starts itself again for the next. The fourth jump sets
// the counter back to 0 instead, so that a later series starts afresh.
engine::Routine GameManager::JumpingParachutists() {
  const auto index = static_cast<std::size_t>(engine::Random::Range(0, PARACHUTIST_TEMPLATES));
  const auto& source = m_templateParachutists.at(index);
  auto copy = engine::Instantiate(source, m_placeJump->Position(), source->GetTransform().Rotation());
  copy->GetTransform().SetParent(m_plane->GetTransform().Parent());
  copy->GetComponent<engine::Rigidbody>()->AddForce({JUMP_IMPULSE, 0.0f, 0.0f}, engine::ForceMode::Impulse);
  ++m_parachutistsJumped;
  engine::Journal::Record(GameEvent::PARACHUTIST, {{"template", index}});
  engine::Audio::Play(GameSounds::PARACHUTE);
  StartRoutine(AfterJumpParachutist(copy));
  co_await engine::WaitForSeconds{0.5f};
  if (++m_countParachutist >= JUMPS_PER_SERIES) {
    m_countParachutist = 0;
    co_return;
  }
  StartRoutine(JumpingParachutists());
}

// The parachutist moves with the plane's parent for the first second, is then handed to the parent
// above, and is destroyed three seconds after the jump.
engine::Routine GameManager::AfterJumpParachutist(engine::Ref<engine::SceneObject> parachutist) {
  co_await engine::WaitForSeconds{1.0f};
  // The object may have been destroyed during the wait.
  if (!parachutist) co_return;
  engine::Transform* parent = m_plane->GetTransform().Parent();
  parachutist->GetTransform().SetParent(parent ? parent->Parent() : nullptr);
  co_await engine::WaitForSeconds{2.0f};
  engine::Destroy(parachutist);
}

// Lets out one passenger and starts itself again every half second, so the seven leave over about
// three seconds. The position is read anew for each, and the random side decides the sign of the
// turn.
engine::Routine GameManager::ExitPassenger() {
  const int side = engine::Random::Range(0, 2);
  const int yaw = side == 1 ? engine::Random::Range(-90, -120) : engine::Random::Range(90, 120);
  const auto index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_templatePassenger.size())));
  engine::Transform* parent = m_plane->GetTransform().Parent();
  const glm::vec3 p = parent ? parent->Position() : m_plane->GetTransform().Position();
  engine::Instantiate(m_templatePassenger.at(index), {p.x, p.y - PASSENGER_DROP, p.z},
                      engine::EulerToQuat({0.0f, static_cast<float>(yaw), 0.0f}));
  ++m_valuePassenger;
  engine::Journal::Record(GameEvent::PASSENGER, {{"count", m_valuePassenger}, {"yaw", yaw}});
  engine::Audio::Play(GameSounds::PASSENGER);
  co_await engine::WaitForSeconds{0.5f};
  if (m_valuePassenger < PASSENGERS) StartRoutine(ExitPassenger());
}

engine::Routine GameManager::LoseTuneAfterCrash() {
  co_await engine::WaitForSeconds{LOSE_TUNE_DELAY};
  engine::Audio::Play(GameSounds::LOSE);
}
