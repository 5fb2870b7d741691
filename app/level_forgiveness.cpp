/*
 * Counts how many schedules of a stroke grid win the level by forking the running game at each
 * choice. One child per first stroke flies on second by second and forks a grandchild for each
 * second stroke, so the shared start of those flights is simulated once. Each parent waits for its
 * child before going on, so the counters in shared memory need no lock.
 */
#include "app/level_forgiveness.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <system_error>

#include "app/level_search.h"
#include "engine/core/time.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game_manager.h"
#include "game/wing/line_manager.h"

namespace app {

namespace {

constexpr long FRAMES_PER_SECOND = 60;

struct Tally {
  long schedules;
  long wins;
  long earlyWins;
  // errno of a failed fork, or 0 when none failed.
  int forkError;
};

// The game in this process, flown on with the pointer entries still to come.
class GridFlight {
 public:
  GridFlight(engine::Engine& engine, Tally& tally, long maxFlightFrames)
      : m_engine(engine), m_tally(tally), m_end(engine.clock.frameCount + maxFlightFrames) {}

  // Queues the stroke from the current frame on; Run feeds it to the device.
  void Draw(float length) {
    const LineManager& drawing = *LineManager::Instance();
    for (const PointerEntry& entry :
         StrokeEntries(drawing.Pad()->GetScreenRect(), drawing.UnitsPerPixel(), m_engine.clock.frameCount, length))
      m_pointer.push_back(entry);
  }

  // Runs frames until the attempt is decided, frames have passed or the flight's limit.
  bool Run(long frames) {
    // The frame limit is fixed at construction and survives copying, so a branch's flight is still
    // measured from the first stroke.
    for (long i = 0; i < frames && m_engine.clock.frameCount < m_end; ++i) {
      while (!m_pointer.empty() && m_pointer.front().frame <= m_engine.clock.frameCount) {
        m_engine.device.SetPointer({m_pointer.front().x, m_pointer.front().y}, m_pointer.front().held);
        m_pointer.pop_front();
      }
      m_engine.Frame(engine::Time::kSteadyFrameSeconds);
      if (GameManager::Instance()->AttemptOver()) return false;
    }
    // True only while undecided and within the limit, so false also covers a flight that ran out
    // of frames.
    return m_engine.clock.frameCount < m_end;
  }

  void Count(bool early) {
    ++m_tally.schedules;
    if (!GameManager::Instance()->AttemptWon()) return;
    ++m_tally.wins;
    if (early) ++m_tally.earlyWins;
  }

 private:
  engine::Engine& m_engine;
  Tally& m_tally;
  const long m_end;
  std::deque<PointerEntry> m_pointer;
};

// Runs work in a child copy of this process and waits for it.
template <class Work>
void InChild(Tally& tally, Work&& work) {
  const pid_t child = fork();
  if (child < 0) {
    tally.forkError = errno;
    return;
  }
  if (child == 0) {
    try {
      work();
    } catch (...) {
    }
    // Keeps the child from returning into the parent's loops, and skips the exit handlers and
    // buffer flushes that belong to the parent.
    _exit(0);
  }
  int status = 0;
  // A signal can interrupt the wait; going on then would let two processes write the tally at
  // once.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

Forgiveness MeasureForgiveness(engine::Engine& engine, long maxFlightFrames) {
  // Must be a shared mapping: with private memory the children's counts would be lost when they
  // exit.
  void* memory = mmap(nullptr, sizeof(Tally), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "forgiveness: shared memory");
  Tally& tally = *new (memory) Tally{};
  for (const float first : GRID_LENGTHS) {
    InChild(tally, [&] {
      GridFlight flight(engine, tally, maxFlightFrames);
      flight.Draw(first);
      for (int second = 1; second <= GRID_SECONDS; ++second) {
        const bool flying = flight.Run(FRAMES_PER_SECOND);
        for (const float length : GRID_LENGTHS) {
          if (!flying) {
            // Decided before this stroke, which is then never drawn.
            flight.Count(true);
            // Keeps the total at 776. If a flight is decided in its 4th second, seconds 1 to 3
            // fork 24 branches, seconds 4 to 12 count 72 here, and the single stroke adds 1: 97
            // for each of 8 first lengths.
            continue;
          }
          InChild(tally, [&] {
            // The copy also takes any pointer entries still queued from the first stroke.
            GridFlight branch = flight;
            branch.Draw(length);
            branch.Run(maxFlightFrames);
            // A second stroke at 5 s still counts as early; one at 6 s does not.
            branch.Count(second <= EARLY_SECONDS);
          });
        }
      }
      // The schedule without a second stroke, flown on in the same child once all its branches
      // have ended.
      flight.Run(maxFlightFrames);
      flight.Count(true);
    });
  }
  const Forgiveness result{tally.schedules, tally.wins, tally.earlyWins};
  const int forkError = tally.forkError;
  munmap(memory, sizeof(Tally));
  // Thrown only after the results are copied out and the memory is unmapped, so a failure does not
  // leak the mapping.
  if (forkError != 0)
    throw std::system_error(forkError, std::generic_category(), "forgiveness: a copy of the game cannot be made");
  return result;
}

}  // namespace app
