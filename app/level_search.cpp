#include "app/level_search.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <new>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/journal.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_rect.h"
#include "game/flight/move_controller.h"
#include "game/flow/game_manager.h"
#include "game/wing/line_manager.h"

namespace app {

namespace {

constexpr long SLOT_FRAMES = 30;  // a stroke may start every half second
constexpr int MAX_STORED_STROKES = 15;
constexpr std::size_t VISITED_SLOTS = std::size_t{1} << 21;
constexpr int VISITED_PROBES = 64;
constexpr std::uint64_t STROKE_BITS = 0xF;
constexpr float PAD_MARGIN = 10.0f;  // pixels between a stroke and the pad's edges

// What the forked copies of the game share. Only one copy runs at a time (a parent waits
// for its child), so plain memory needs no locks.
struct SharedSearch {
  long copies;
  int forkError;  // errno of a fork that failed in any copy, which ends the search
  bool found;
  long winFrame;
  int strokeCount;
  ScheduledStroke strokes[MAX_STORED_STROKES];
  // Discretised states met so far: the key in the high bits, the fewest strokes that
  // reached it in the low four; 0 is an empty slot.
  std::uint64_t visited[VISITED_SLOTS];
};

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

long EventsOfType(const char* type) {
  long count = 0;
  for (const auto& event : engine::Journal::Events())
    if (event["type"] == type) ++count;
  return count;
}

long LastEventFrame(const char* type) {
  long frame = -1;
  for (const auto& event : engine::Journal::Events())
    if (event["type"] == type) frame = event["frame"].get<long>();
  return frame;
}

// One branch of the search: the game as it is in this process, the strokes that led
// here, and the pointer still to be fed for a stroke being drawn.
class SearchBranch {
 public:
  SearchBranch(engine::Engine& engine, SharedSearch& shared, const LevelSearchLimits& limits, int strokeBudget)
      : m_engine(engine),
        m_shared(shared),
        m_limits(limits),
        m_strokeBudget(strokeBudget),
        m_startFrame(engine.clock.frameCount) {}

  // Flies on slot by slot; at each slot where a stroke may start, tries every length in
  // a child copy first. Returns when this branch's attempt ends or the search is over.
  void Explore() {
    for (;;) {
      const Outcome outcome = Current();
      if (outcome == Outcome::Won) return RecordWin();
      if (outcome == Outcome::Lost || m_engine.clock.frameCount - m_startFrame > m_limits.maxFlightFrames) return;
      // A flight that meets a state met before with no more strokes repeats it.
      if (!FirstVisit()) return;
      if (static_cast<int>(m_schedule.size()) < m_strokeBudget && CanDraw()) {
        for (const float length : SearchedStrokeLengths()) {
          if (SearchOver()) return;
          if (!m_schedule.empty() && length == m_schedule.back().length) continue;
          TryInChild(length);
        }
      }
      // Before the first stroke the plane stands still: only the first slot's strokes count.
      if (m_schedule.empty() || SearchOver()) return;
      RunFrames(SLOT_FRAMES);
    }
  }

 private:
  enum class Outcome { Playing, Won, Lost };

  bool SearchOver() const { return m_shared.found || m_shared.forkError != 0 || m_shared.copies >= m_limits.maxCopies; }

  void TryInChild(float length) {
    ++m_shared.copies;
    const pid_t child = fork();
    if (child < 0) {
      m_shared.forkError = errno;
      return;
    }
    if (child == 0) {
      // The child never returns into its parent's loop, whatever happens in it.
      try {
        DrawStroke(length);
      } catch (...) {
      }
      _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }

  void DrawStroke(float length) {
    const long strokesBefore = EventsOfType("stroke");
    const long frame = m_engine.clock.frameCount;
    m_schedule.push_back({frame, length});
    const LineManager& drawing = *LineManager::Instance();
    for (const PointerEntry& entry :
         StrokeEntries(drawing.Pad()->GetScreenRect(), drawing.UnitsPerPixel(), frame, length))
      m_pointer.push_back(entry);
    RunFrames(SLOT_FRAMES);
    // A stroke the game did not take (the ceiling or a touchdown came first) is no stroke.
    if (EventsOfType("stroke") == strokesBefore + 1) Explore();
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

  void RecordWin() {
    if (m_shared.found || m_schedule.size() > MAX_STORED_STROKES) return;
    m_shared.found = true;
    m_shared.winFrame = LastEventFrame("win");
    m_shared.strokeCount = static_cast<int>(m_schedule.size());
    std::copy(m_schedule.begin(), m_schedule.end(), m_shared.strokes);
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
  const int m_strokeBudget;
  const long m_startFrame;
  std::vector<ScheduledStroke> m_schedule;
  std::deque<PointerEntry> m_pointer;
};

}  // namespace

const std::vector<float>& SearchedStrokeLengths() {
  static const std::vector<float> lengths = {615, 560, 680, 480, 760, 350, 900};
  return lengths;
}

LevelSearchResult SearchLevel(engine::Engine& engine, const LevelSearchLimits& limits) {
  SharedMapping mapping(sizeof(SharedSearch));
  auto& shared = *new (mapping.Data()) SharedSearch{};
  const int maxStrokes = std::min(limits.maxStrokes, MAX_STORED_STROKES);
  for (int budget = 1;
       budget <= maxStrokes && !shared.found && shared.forkError == 0 && shared.copies < limits.maxCopies; ++budget) {
    std::memset(shared.visited, 0, sizeof(shared.visited));
    SearchBranch(engine, shared, limits, budget).Explore();
  }
  LevelSearchResult result;
  result.winnable = shared.found;
  result.strokes.assign(shared.strokes, shared.strokes + (shared.found ? shared.strokeCount : 0));
  result.winFrame = shared.winFrame;
  result.copies = shared.copies;
  if (shared.forkError != 0)
    throw std::system_error(shared.forkError, std::generic_category(),
                            "level search: a copy of the game cannot be made");
  return result;
}

std::vector<PointerEntry> StrokeEntries(const engine::ScreenRect& pad, float unitsPerPixel, long frame, float length) {
  const float left = pad.min.x + PAD_MARGIN;
  const float right = pad.max.x - PAD_MARGIN;
  const float bottom = pad.min.y + PAD_MARGIN;
  const float top = pad.max.y - PAD_MARGIN;
  std::vector<glm::vec2> points{{left, bottom}};
  float rest = std::max(length / unitsPerPixel, 1.0f);
  const float along = std::min(rest, right - left);
  points.push_back({left + along, bottom});
  rest -= along;
  if (rest > 0.0f) {
    const float up = std::min(rest, top - bottom);
    points.push_back({right, bottom + up});
    rest -= up;
  }
  if (rest > 0.0f) points.push_back({right - std::min(rest, right - left), top});
  std::vector<PointerEntry> entries;
  for (const glm::vec2& p : points) entries.push_back({frame++, p.x, p.y, true});
  entries.push_back({frame, points.back().x, points.back().y, false});
  return entries;
}

}  // namespace app
