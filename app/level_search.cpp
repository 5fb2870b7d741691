#include "app/level_search.h"

#include <pthread.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/journal.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_rect.h"
#include "game/flight/move_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/journal_events.h"
#include "game/flow/level_stars.h"
#include "game/wing/line_manager.h"
#include "game/wing/stroke_path.h"

namespace app {

namespace {

constexpr long SLOT_FRAMES = 30;  // a stroke may start every half second
constexpr int MAX_STORED_STROKES = 15;
constexpr std::size_t VISITED_SLOTS = std::size_t{1} << 21;
constexpr int VISITED_PROBES = 64;
constexpr std::uint64_t STROKE_BITS = 0xF;
constexpr std::size_t LAUNCHERS = 4;                // slots whose last strokes may be forked at once
constexpr long SLOT_WAIT_NANOSECONDS = 10'000'000;  // between looks for a copy that died

constexpr std::int64_t NO_WIN = std::numeric_limits<std::int64_t>::max();
constexpr int ROUND_SHIFT = 40;  // the order's bits above a round's own

// A win the search keeps: its rank in the search's order, and its schedule.
struct SharedWin {
  std::atomic<std::int64_t> order;
  long frame;
  long copies;
  int stars;
  int strokeCount;
  ScheduledStroke strokes[MAX_STORED_STROKES];
};

// What a search looks for: any win, or, after the first win, one that earns every star.
enum class Goal { Win, ThreeStars };

// What the forked copies of the game share. The copies that may still draw a stroke
// after this one (the round's spine) run one at a time, a parent waiting for its child,
// so their counters and the visited table need no locks. A copy that draws the round's
// last stroke makes no copies of its own, so it flies beside the spine: at each slot the
// spine forks one launcher, which forks the slot's last-stroke copies while the spine
// flies on. Those copies neither read nor write the visited table, so that what one of
// them met, sooner or later, never decides what another searches.
//
// The search's order ranks every win as the one-after-another search would meet it:
// the i-th last-stroke copy of a round ranks 2i + 1, and a win on the spine after n
// such copies ranks 2n, after every win of the rounds before; so the schedule kept for
// each goal is the same on any number of cores.
struct SharedSearch {
  long copies;                 // spine only
  long copyLimit;              // of the goal searched; spine only
  long lastStrokeCopies;       // of this round; spine only
  std::atomic<int> forkError;  // errno of a fork that failed in any copy, which ends the search
  sem_t flyingSlots;           // one per last-stroke copy that may fly at once
  pthread_mutex_t winLock;
  SharedWin win;
  SharedWin threeStars;
  // Discretised states met so far: the key in the high bits, the fewest strokes that
  // reached it in the low four; 0 is an empty slot.
  std::uint64_t visited[VISITED_SLOTS];
};
static_assert(std::atomic<std::int64_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the search's order is shared between processes");

// Memory that forked children write and their parents read.
class SharedMapping {
 public:
  explicit SharedMapping(std::size_t size) : m_size(size) {
    m_data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (m_data == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "level search: shared memory");
  }
  ~SharedMapping() { munmap(m_data, m_size); }
  SharedMapping(const SharedMapping&) = delete;
  SharedMapping& operator=(const SharedMapping&) = delete;
  void* Data() const { return m_data; }

 private:
  void* m_data = nullptr;
  std::size_t m_size;
};

std::int64_t Cell(float value, float step) { return static_cast<std::int64_t>(std::floor(value / step)); }

std::uint64_t Mix(std::uint64_t hash, std::int64_t value) {
  hash ^= static_cast<std::uint64_t>(value) + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
  return hash * 0xBF58476D1CE4E5B9ull;
}

std::array<pid_t, LAUNCHERS> MakeLaunchers() {
  std::array<pid_t, LAUNCHERS> none{};
  none.fill(-1);
  return none;
}

// One branch of the search: the game as it is in this process, the strokes that led
// here, and the pointer still to be fed for a stroke being drawn.
class SearchBranch {
 public:
  SearchBranch(engine::Engine& engine, SharedSearch& shared, const LevelSearchLimits& limits, Goal goal,
               int strokeBudget)
      : m_engine(engine),
        m_shared(shared),
        m_limits(limits),
        m_goal(goal),
        m_kept(goal == Goal::Win ? shared.win : shared.threeStars),
        m_strokeBudget(strokeBudget),
        m_startFrame(engine.clock.frameCount) {}

  // Flies on slot by slot; at each slot where a stroke may start, tries every length in
  // a child copy first. Returns when this branch's attempt ends or the search is over.
  void Explore() {
    for (;;) {
      const Outcome outcome = Current();
      if (outcome == Outcome::Won) return RecordWin();
      if (SearchOver() || outcome == Outcome::Lost ||
          m_engine.clock.frameCount - m_startFrame > m_limits.maxFlightFrames)
        return;
      if (m_goal == Goal::ThreeStars && !GameManager::Instance()->EveryStarWithinReach()) return;
      // A flight that meets a state met before with no more strokes repeats it.
      if (!m_lastStroke && !FirstVisit()) return;
      if (static_cast<int>(m_schedule.size()) < m_strokeBudget && CanDraw()) {
        if (static_cast<int>(m_schedule.size()) + 1 == m_strokeBudget) {
          LaunchLastStrokes();
        } else {
          for (const float length : SearchedStrokeLengths()) {
            if (SearchOver()) return;
            if (!m_schedule.empty() && length == m_schedule.back().length) continue;
            TryInChild(length);
          }
        }
      }
      // Before the first stroke the plane stands still: only the first slot's strokes count.
      if (m_schedule.empty() || SearchOver()) return;
      RunFrames(SLOT_FRAMES);
    }
  }

  // Waits for child (or, with -1, for every child there is), reaping on the way the
  // copies that ended, including those whose parents exited first.
  void AwaitChild(pid_t child) {
    for (;;) {
      int status = 0;
      const pid_t ended = waitpid(-1, &status, 0);
      if (ended < 0) {
        if (errno == EINTR) continue;
        return;  // no child left
      }
      Forget(ended);
      if (ended == child) return;
      Reaped(status);
    }
  }

 private:
  enum class Outcome { Playing, Won, Lost };

  // A last-stroke copy flies on until a win of the goal before it in the search's order
  // is known; the spine stops at any such win, since every win known ranks before where
  // it stands.
  bool SearchOver() const {
    const std::int64_t best = m_kept.order.load();
    if (m_lastStroke) return best < m_order;
    return best != NO_WIN || m_shared.forkError != 0 || m_shared.copies >= m_shared.copyLimit;
  }

  // The rank in the search's order of the order-th win of this round.
  std::int64_t Order(std::int64_t inRound) const {
    return (static_cast<std::int64_t>(m_strokeBudget) << ROUND_SHIFT) + inRound;
  }

  // A stroke that the spine goes on from: the child's search ends before the parent's
  // goes on.
  void TryInChild(float length) {
    ++m_shared.copies;
    const pid_t child = fork();
    if (child < 0) {
      m_shared.forkError = errno;
      return;
    }
    if (child == 0) {
      // The child never returns into its parent's loop, whatever happens in it, and
      // waits only for launchers of its own.
      m_launchers = MakeLaunchers();
      try {
        DrawStroke(length);
      } catch (...) {
      }
      _exit(0);
    }
    AwaitChild(child);
  }

  // Forks a launcher for the last strokes of this slot, each numbered in the search's
  // order as the spine would have made them one after another. The spine first waits
  // for its launcher of LAUNCHERS slots before, so that it never runs far ahead of the
  // copies that fly.
  void LaunchLastStrokes() {
    struct LastStroke {
      float length;
      std::int64_t order;
      long copiesMade;
    };
    std::vector<LastStroke> strokes;
    for (const float length : SearchedStrokeLengths()) {
      if (SearchOver()) break;
      if (!m_schedule.empty() && length == m_schedule.back().length) continue;
      strokes.push_back(
          {length, Order(2 * static_cast<std::int64_t>(m_shared.lastStrokeCopies++) + 1), ++m_shared.copies});
    }
    if (strokes.empty()) return;
    pid_t& free = m_launchers[m_nextLauncher];
    m_nextLauncher = (m_nextLauncher + 1) % m_launchers.size();
    if (free > 0) AwaitChild(free);
    const pid_t launcher = fork();
    if (launcher < 0) {
      m_shared.forkError = errno;
      return;
    }
    if (launcher > 0) {
      free = launcher;
      return;
    }
    for (const LastStroke& stroke : strokes) {
      if (m_shared.forkError != 0 || m_kept.order.load() < stroke.order) break;  // a win before it is known
      TakeFlyingSlot();
      const pid_t child = fork();
      if (child < 0) {
        m_shared.forkError = errno;
        sem_post(&m_shared.flyingSlots);
        break;
      }
      if (child == 0) {
        m_lastStroke = true;
        m_order = stroke.order;
        m_copiesMade = stroke.copiesMade;
        try {
          DrawStroke(stroke.length);
        } catch (...) {
        }
        sem_post(&m_shared.flyingSlots);
        _exit(0);
      }
    }
    _exit(0);
  }

  void Forget(pid_t ended) {
    for (pid_t& launcher : m_launchers)
      if (launcher == ended) launcher = -1;
  }

  void ReapEnded() {
    int status = 0;
    for (pid_t ended; (ended = waitpid(-1, &status, WNOHANG)) > 0;) {
      Forget(ended);
      Reaped(status);
    }
  }

  // Gives back the flying slot of a child that died without doing so: a last-stroke copy
  // gives it back itself just before it exits normally, and a launcher holds none.
  void Reaped(int status) {
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) sem_post(&m_shared.flyingSlots);
  }

  // Blocks while as many last-stroke copies fly as the search may run at once. A copy
  // that died without giving its slot back is reaped here or by the search's root.
  void TakeFlyingSlot() {
    for (;;) {
      timespec until{};
      clock_gettime(CLOCK_REALTIME, &until);
      until.tv_nsec += SLOT_WAIT_NANOSECONDS;
      if (until.tv_nsec >= 1'000'000'000) {
        until.tv_nsec -= 1'000'000'000;
        ++until.tv_sec;
      }
      if (sem_timedwait(&m_shared.flyingSlots, &until) == 0) return;
      ReapEnded();
    }
  }

  void DrawStroke(float length) {
    const long strokesBefore = engine::Journal::Count(GameEvent::STROKE);
    const long frame = m_engine.clock.frameCount;
    m_schedule.push_back({frame, length});
    const LineManager& drawing = *LineManager::Instance();
    for (const PointerEntry& entry :
         StrokeEntries(drawing.Pad()->GetScreenRect(), drawing.UnitsPerPixel(), frame, length))
      m_pointer.push_back(entry);
    RunFrames(SLOT_FRAMES);
    // A stroke the game did not take (the ceiling or a touchdown came first) is no stroke.
    if (engine::Journal::Count(GameEvent::STROKE) == strokesBefore + 1) Explore();
  }

  Outcome RunFrames(long frames) {
    for (long i = 0; i < frames; ++i) {
      const long frame = m_engine.clock.frameCount;
      while (!m_pointer.empty() && m_pointer.front().frame <= frame) {
        m_engine.device.SetPointer({m_pointer.front().x, m_pointer.front().y}, m_pointer.front().held);
        m_pointer.pop_front();
      }
      m_engine.Frame(engine::Time::kSteadyFrameSeconds);
      const Outcome outcome = Current();
      if (outcome != Outcome::Playing) return outcome;
    }
    return Outcome::Playing;
  }

  static Outcome Current() {
    const GameManager& game = *GameManager::Instance();
    if (game.AttemptWon()) return Outcome::Won;
    return game.MGameOver ? Outcome::Lost : Outcome::Playing;
  }

  static bool CanDraw() {
    const GameManager& game = *GameManager::Instance();
    return !game.MGameOver && !game.MFinish && !MoveController::Instance()->MLimitFlightReached;
  }

  // Keeps this win when it meets the goal and ranks before every such win known.
  void RecordWin() {
    const int stars = GameManager::Instance()->Stars();
    if (m_schedule.size() > MAX_STORED_STROKES || (m_goal == Goal::ThreeStars && stars != LevelStars::MOST)) return;
    const std::int64_t order = m_lastStroke ? m_order : Order(2 * static_cast<std::int64_t>(m_shared.lastStrokeCopies));
    pthread_mutex_lock(&m_shared.winLock);
    if (order < m_kept.order.load()) {
      m_kept.frame = engine::Journal::LastFrame(GameEvent::WIN);
      m_kept.copies = m_lastStroke ? m_copiesMade : m_shared.copies;
      m_kept.stars = stars;
      m_kept.strokeCount = static_cast<int>(m_schedule.size());
      std::copy(m_schedule.begin(), m_schedule.end(), m_kept.strokes);
      m_kept.order.store(order);
    }
    pthread_mutex_unlock(&m_shared.winLock);
  }

  // The flight's state in cells a little coarser than what tells two flights apart.
  std::uint64_t StateKey() const {
    const MoveController& flight = *MoveController::Instance();
    const glm::vec3 p = flight.GetTransform().Position();
    std::uint64_t key = 0;
    key = Mix(key, (m_engine.clock.frameCount - m_startFrame) / SLOT_FRAMES);
    key = Mix(key, Cell(p.y, 2.0f));
    key = Mix(key, Cell(p.z, 4.0f));
    key = Mix(key, Cell(flight.CorrectAngle(), 2.0f));
    key = Mix(key, Cell(flight.TargetPitch(), 0.5f));
    key = Mix(key, Cell(flight.FlightSpeed(), 2.0f));
    key = Mix(key, flight.HighAltitudeStall() ? 1 : 0);
    // Flights that passed different rings differ for every star.
    if (m_goal == Goal::ThreeStars) key = Mix(key, GameManager::Instance()->RingsPassed());
    return key & ~STROKE_BITS;
  }

  // False when this state was met before with no more strokes than now.
  bool FirstVisit() {
    const std::uint64_t key = StateKey();
    const auto strokes = static_cast<std::uint64_t>(m_schedule.size());
    for (int probe = 0; probe < VISITED_PROBES; ++probe) {
      std::uint64_t& slot =
          m_shared.visited[(key / (STROKE_BITS + 1) + static_cast<std::size_t>(probe)) % VISITED_SLOTS];
      if (slot == 0) {
        slot = key | (strokes + 1);
        return true;
      }
      if ((slot & ~STROKE_BITS) != key) continue;
      if ((slot & STROKE_BITS) <= strokes + 1) return false;
      slot = key | (strokes + 1);
      return true;
    }
    return true;  // a crowded table only searches more
  }

  engine::Engine& m_engine;
  SharedSearch& m_shared;
  const LevelSearchLimits& m_limits;
  const Goal m_goal;
  SharedWin& m_kept;  // the goal's win
  const int m_strokeBudget;
  const long m_startFrame;
  std::vector<ScheduledStroke> m_schedule;
  std::deque<PointerEntry> m_pointer;
  // Set in a copy that draws its round's last stroke.
  bool m_lastStroke = false;
  std::int64_t m_order = 0;
  long m_copiesMade = 0;
  // This spine copy's launchers of last strokes, while not reaped.
  std::array<pid_t, LAUNCHERS> m_launchers = MakeLaunchers();
  std::size_t m_nextLauncher = 0;
};

// Makes this process the reaper of the copies whose parents exit before them, for as
// long as the search runs, so that the search can wait for every one of them.
class OrphanReaper {
 public:
  OrphanReaper() {
    prctl(PR_GET_CHILD_SUBREAPER, &m_was);
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
      throw std::system_error(errno, std::generic_category(), "level search: reaping the game's copies");
  }
  ~OrphanReaper() { prctl(PR_SET_CHILD_SUBREAPER, m_was); }
  OrphanReaper(const OrphanReaper&) = delete;
  OrphanReaper& operator=(const OrphanReaper&) = delete;

 private:
  int m_was = 0;
};

// The shared search's process-shared lock and semaphore, for the search's lifetime.
class SharedSync {
 public:
  SharedSync(SharedSearch& shared, int flyingAtOnce) : m_shared(shared) {
    if (sem_init(&shared.flyingSlots, 1, static_cast<unsigned>(std::max(flyingAtOnce, 1))) != 0)
      throw std::system_error(errno, std::generic_category(), "level search: semaphore");
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    const int failed = pthread_mutex_init(&shared.winLock, &attributes);
    pthread_mutexattr_destroy(&attributes);
    if (failed != 0) {
      sem_destroy(&shared.flyingSlots);
      throw std::system_error(failed, std::generic_category(), "level search: lock");
    }
  }
  ~SharedSync() {
    pthread_mutex_destroy(&m_shared.winLock);
    sem_destroy(&m_shared.flyingSlots);
  }
  SharedSync(const SharedSync&) = delete;
  SharedSync& operator=(const SharedSync&) = delete;

 private:
  SharedSearch& m_shared;
};

// Searches rounds of one stroke more each, from firstBudget on, until the goal's win is
// known or a limit is reached; returns the budget of the last round searched.
int SearchRounds(engine::Engine& engine, SharedSearch& shared, const LevelSearchLimits& limits, Goal goal,
                 int firstBudget) {
  const SharedWin& kept = goal == Goal::Win ? shared.win : shared.threeStars;
  const int maxStrokes = std::min(limits.maxStrokes, MAX_STORED_STROKES);
  int budget = firstBudget;
  for (;
       budget <= maxStrokes && kept.order.load() == NO_WIN && shared.forkError == 0 && shared.copies < shared.copyLimit;
       ++budget) {
    std::memset(shared.visited, 0, sizeof(shared.visited));
    shared.lastStrokeCopies = 0;
    SearchBranch root(engine, shared, limits, goal, budget);
    root.Explore();
    root.AwaitChild(-1);  // every copy of the round has landed
  }
  return budget - 1;
}

FoundSchedule Found(const SharedWin& kept, long copiesInAll) {
  FoundSchedule found;
  found.found = kept.order.load() != NO_WIN;
  if (!found.found) {
    found.copies = copiesInAll;
    return found;
  }
  found.strokes.assign(kept.strokes, kept.strokes + kept.strokeCount);
  found.winFrame = kept.frame;
  found.copies = kept.copies;
  return found;
}

}  // namespace

const std::vector<float>& SearchedStrokeLengths() {
  static const std::vector<float> lengths = {615, 560, 680, 480, 760, 350, 900};
  return lengths;
}

LevelSearchResult SearchLevel(engine::Engine& engine, const LevelSearchLimits& limits) {
  SharedMapping mapping(sizeof(SharedSearch));
  auto& shared = *new (mapping.Data()) SharedSearch{};
  shared.win.order.store(NO_WIN);
  shared.threeStars.order.store(NO_WIN);
  shared.copyLimit = limits.maxCopies;
  const SharedSync sync(shared, limits.parallelCopies);
  const OrphanReaper reaper;
  const int winRound = SearchRounds(engine, shared, limits, Goal::Win, 1);
  const bool winnable = shared.win.order.load() != NO_WIN;
  if (winnable && shared.win.stars != LevelStars::MOST) {
    // No round before the first win's has a win; that round is searched again for every
    // star, and then the rounds after it. The copies count on from those the first win
    // took, so that the limit falls at the same copy on any number of cores.
    shared.copies = shared.win.copies;
    shared.copyLimit = std::min(limits.maxCopies, shared.win.copies + limits.maxThreeStarCopies);
    SearchRounds(engine, shared, limits, Goal::ThreeStars, winRound);
  }
  LevelSearchResult result;
  result.win = Found(shared.win, shared.copies);
  result.threeStars =
      winnable && shared.win.stars == LevelStars::MOST ? result.win : Found(shared.threeStars, shared.copies);
  if (shared.forkError != 0)
    throw std::system_error(shared.forkError, std::generic_category(),
                            "level search: a copy of the game cannot be made");
  return result;
}

std::vector<PointerEntry> StrokeEntries(const engine::ScreenRect& pad, float unitsPerPixel, long frame, float length) {
  const std::vector<glm::vec2> points = StrokePath(pad, unitsPerPixel, length);
  std::vector<PointerEntry> entries;
  for (const glm::vec2& p : points) entries.push_back({frame++, p.x, p.y, true});
  entries.push_back({frame, points.back().x, points.back().y, false});
  return entries;
}

}  // namespace app
