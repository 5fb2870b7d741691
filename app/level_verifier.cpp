/*
 * Checks whether levels can be won by searching them in parallel child processes and gathering the
 * answers. VerifyLevels keeps up to one child per usable core, each started by StartLevel with a
 * pipe of its own, and polls the pipes until the last level is done. In the child, SearchOneLevel
 * finds schedules, measures forgiveness and replays what it found, using one engine after the
 * other, then answers with one JSON text. End of file on the pipe makes the parent call
 * FinishLevel, which reaps the child and turns that text into a Verdict for the printed lines, the
 * report and the exit status.
 */
#include "app/level_verifier.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "app/assets_location.h"
#include "app/headless_run.h"
#include "app/level_forgiveness.h"
#include "app/level_search.h"
#include "app/replay_file.h"
#include "app/run_report.h"
#include "app/run_session.h"
#include "engine/core/journal.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game_manager.h"
#include "game/flow/journal_events.h"
#include "game/flow/level_stars.h"
#include "game/flow/progress_keys.h"
#include "game/wing/line_manager.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

constexpr long FIRST_STROKE_FRAME = 10;  // the scene has run its first frames

// Every copy of the game keeps its progress in memory: the player's store stays untouched.
engine::EngineConfig ConfigFor(const Options& options) {
  engine::EngineConfig config;
  config.assetsDir = AssetsDir(options.assets);
  config.prefsPath = engine::PrefsStore::IN_MEMORY;
  // The search and the replay both take their screen from here, so a pad position recorded in
  // pixels means the same in both.
  const ScreenSize screen = options.screen.value_or(DEFAULT_SCREEN);
  config.screenWidth = screen.width;
  config.screenHeight = screen.height;
  return config;
}

// Loads every level's template, so that a malformed one ends the verification.
std::vector<std::string> LevelNames(const Options& options) {
  // The engine is gone when this returns, so the parent holds no running game when it forks the
  // children.
  engine::Engine engine(ConfigFor(options));
  engine.Boot();
  std::vector<std::string> names;
  // A missing level still gets an entry, because a name's position in this list is used as the
  // level index.
  for (const auto& level : GameManager::Instance()->Levels())
    names.push_back(level ? level.Load()->Name() : "(missing)");
  return names;
}

// Plays the replay in a fresh game at level: the stars of a win at winFrame, 0 when the
// attempt is not won then.
int StarsWhenReplayed(const Options& options, int level, const Replay& replay, long winFrame) {
  engine::Engine engine(ConfigFor(options));
  // The in-memory store starts without the level to play, so it is stored before the boot.
  engine::Prefs::SetInt(LEVEL_KEY, level);
  engine.Boot();
  RunSession session(options);
  session.replay.emplace(replay);
  RunHeadless(engine, session, winFrame + 1);
  const GameManager& game = *GameManager::Instance();
  // A win at another frame counts as no win: the replay then did not repeat the flight that was
  // searched. The 0 returned is below the least stars either caller asks for.
  return game.AttemptWon() && engine::Journal::FirstFrame(GameEvent::WIN) == winFrame ? game.Stars() : 0;
}

double FlightSeconds(const FoundSchedule& found) {
  // The time runs from the first stroke, not from the boot, and strokes must not be empty. At 60
  // frames a second, a first stroke at frame 10 and a win at frame 755 give 745 / 60 = 12.42,
  // rounded to 12.4 s.
  const double seconds =
      static_cast<double>(found.winFrame - found.strokes.front().frame) / engine::Time::kSteadyFrameRate;
  return std::round(seconds * 10.0) / 10.0;
}

// The cores this process may run on (taskset and container limits included).
std::size_t UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  // When the affinity cannot be read, the work goes on as if there were one core.
  if (sched_getaffinity(0, sizeof(cores), &cores) != 0) return 1;
  return static_cast<std::size_t>(CPU_COUNT(&cores));
}

// The replay files of one level: its first win, and its first win with every star.
struct ReplayFiles {
  std::filesystem::path win;
  std::filesystem::path threeStars;
};

// Runs in the child process of one level: searches, confirms, writes the replay files.
Json SearchOneLevel(const Options& options, int level, const ReplayFiles& files) {
  // These outlive the block below while its engine does not, so the engines for the forgiveness
  // and for the replays are built only after the previous one is destroyed.
  LevelSearchResult found;
  Replay win;
  Replay threeStars;
  {
    engine::Engine engine(ConfigFor(options));
    engine::Prefs::SetInt(LEVEL_KEY, level);
    engine.Boot();
    while (engine.clock.frameCount < FIRST_STROKE_FRAME) engine.Frame(engine::Time::kSteadyFrameSeconds);
    LevelSearchLimits limits;
    // The limit holds per child, not for the whole verification: with 8 cores and 8 levels
    // running, up to 64 copies may fly at once.
    limits.parallelCopies = static_cast<int>(UsableCores());
    found = SearchLevel(engine, limits);
    // The pad's rectangle and scale come from the running game, so the replays must be built
    // before this engine goes out of scope.
    const LineManager& drawing = *LineManager::Instance();
    // Turns a schedule into a replay by appending the pointer entries of its strokes in schedule
    // order. A schedule without strokes gives a replay without pointer entries.
    const auto replayOf = [&](const FoundSchedule& schedule) {
      Replay replay;
      replay.screenWidth = engine.device.width;
      replay.screenHeight = engine.device.height;
      for (const ScheduledStroke& stroke : schedule.strokes)
        for (const PointerEntry& entry :
             StrokeEntries(drawing.Pad()->GetScreenRect(), drawing.UnitsPerPixel(), stroke.frame, stroke.length))
          replay.pointer.push_back(entry);
      return replay;
    };
    win = replayOf(found.win);
    threeStars = replayOf(found.threeStars);
  }
  Forgiveness forgiveness;
  {
    engine::Engine engine(ConfigFor(options));
    engine::Prefs::SetInt("Level", level);
    engine.Boot();
    while (engine.clock.frameCount < FIRST_STROKE_FRAME) engine.Frame(engine::Time::kSteadyFrameSeconds);
    // Measured whether or not a win was found. The flight limit is the default one, which the
    // search above also used, since only parallelCopies was changed there.
    forgiveness = MeasureForgiveness(engine, LevelSearchLimits{}.maxFlightFrames);
  }
  // A schedule found counts once it is replayed in a fresh game to a win of enough stars;
  // only then is its replay written.
  const auto confirm = [&](const FoundSchedule& schedule, const Replay& replay, const std::filesystem::path& file,
                           int leastStars, const char* refused) {
    // The answer starts as not found, and found turns true only after the replay is confirmed and
    // written. The copies are reported in each outcome.
    Json flight = {{"found", false}, {"copies", schedule.copies}};
    // No error is set here, which lets the parent tell a search that found nothing (NOT WINNABLE)
    // from a schedule refused on replay (NOT VERIFIED).
    if (!schedule.found) return flight;
    if (StarsWhenReplayed(options, level, replay, schedule.winFrame) < leastStars) {
      flight["error"] = refused;
      return flight;
    }
    WriteReplayFile(file, replay);
    flight["found"] = true;
    flight["strokes"] = schedule.strokes.size();
    flight["seconds"] = FlightSeconds(schedule);
    return flight;
  };
  Json result = {{"forgiveness", forgiveness.Share()}, {"steering", forgiveness.earlyWins == 0}};
  result["win"] = confirm(found.win, win, files.win, 1, "the schedule found does not win when replayed");
  // Stands when the first win is not confirmed: a level reported as not won is then never reported
  // with three stars, but the copies searched still are.
  result["threeStars"] = Json{{"found", false}, {"copies", found.threeStars.copies}};
  if (result["win"]["found"])
    result["threeStars"] = confirm(found.threeStars, threeStars, files.threeStars, LevelStars::MOST,
                                   "the three-star schedule found does not earn three stars when replayed");
  return result;
}

// What a search found for one kind of win: the first win, or the first with every star.
struct FlightVerdict {
  bool found = false;
  std::size_t strokes = 0;
  double seconds = 0.0;
  long copies = 0;
  // Set by the parent from the planned file name, not from the child's answer, so it is filled
  // even when no file was written. Use it only when found is true.
  std::string replay;
  std::string error;

  // Keys absent from the answer take their defaults, as strokes and seconds do when nothing was
  // found. A value that is not an object, such as the null of an absent key, changes nothing.
  void Read(const Json& answer) {
    if (!answer.is_object()) return;
    found = answer.value("found", false);
    strokes = answer.value("strokes", std::size_t{0});
    seconds = answer.value("seconds", 0.0);
    copies = answer.value("copies", 0L);
    error = answer.value("error", std::string());
  }
};

struct Verdict {
  int index = 0;
  std::string name;
  FlightVerdict win;
  FlightVerdict threeStars;
  double forgiveness = 0.0;
  bool steering = false;
};

// A level searched in a child process, which answers with one JSON text on a pipe.
struct LevelChild {
  Verdict verdict;
  pid_t pid = -1;
  int pipe = -1;
  // Grows with each read and is parsed only at end of file, since one read may end in the middle
  // of the JSON text.
  std::string output;
};

// Forks the child that searches one level. The parent gets the child's pid and the pipe's read
// end, and both stay owned by the LevelChild until FinishLevel closes the one and waits for the
// other.
LevelChild StartLevel(const Options& options, int index, const std::string& name, const ReplayFiles& files) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "verify-levels: pipe");
  // Text still in these buffers would be copied into the child by the fork and could then be
  // printed twice.
  std::cout.flush();
  std::cerr.flush();
  const pid_t pid = fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "verify-levels: fork");
  if (pid == 0) {
    close(fds[0]);
    engine::Log::SetConsoleEnabled(false);
    std::string text;
    try {
      text = SearchOneLevel(options, index, files).dump();
    } catch (const std::exception& e) {
      // The error is placed under win, where FinishLevel looks for it, so a child that throws
      // still answers and its level is shown as NOT VERIFIED with this message.
      text = Json{{"win", {{"error", e.what()}}}}.dump();
    }
    // A pipe may take only part of a long text, so writing continues from done until the rest is
    // out. An interrupted write is tried again.
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
      if (n <= 0 && errno != EINTR) break;
      if (n > 0) done += static_cast<std::size_t>(n);
    }
    // Ends the child without running the exit handlers and static destructors it inherited from
    // the parent. The status is 0 even after a failure, because the outcome travels in the JSON
    // text.
    _exit(0);
  }
  // The parent must give up its write end: read reports end of file only when no process holds
  // one, and children forked later would inherit it too.
  close(fds[1]);
  LevelChild child;
  child.verdict.index = index;
  child.verdict.name = name;
  child.verdict.win.replay = files.win.string();
  child.verdict.threeStars.replay = files.threeStars.string();
  child.pid = pid;
  child.pipe = fds[0];
  return child;
}

// Reads what the child wrote once it has closed its pipe.
Verdict FinishLevel(LevelChild& child) {
  close(child.pipe);
  int status = 0;
  // Waits again when a signal interrupts the call, so that the child is reaped and status is
  // filled in.
  while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  Verdict verdict = child.verdict;
  // With exceptions turned off, text that is empty or cut short gives a discarded value instead of
  // throwing, and that value fails the object test below.
  const Json answer = Json::parse(child.output, nullptr, false);
  if (!answer.is_object()) {
    verdict.win.error = WIFSIGNALED(status) ? "the search stopped on signal " + std::to_string(WTERMSIG(status))
                                            : "the search ended without an answer";
    return verdict;
  }
  verdict.win.Read(answer.value("win", Json()));
  verdict.threeStars.Read(answer.value("threeStars", Json()));
  verdict.forgiveness = answer.value("forgiveness", 0.0);
  verdict.steering = answer.value("steering", false);
  return verdict;
}

std::string Strokes(std::size_t strokes, double seconds) {
  char text[64];
  std::snprintf(text, sizeof(text), "%zu %s in %.1f s", strokes, strokes == 1 ? "stroke" : "strokes", seconds);
  return text;
}

// What the search for every star found, after the level's win.
std::string DescribeThreeStars(const Verdict& v) {
  const FlightVerdict& stars = v.threeStars;
  if (stars.found)
    return "three stars with " + Strokes(stars.strokes, stars.seconds) + " (" + std::to_string(stars.copies) +
           " game copies searched), replay " + stars.replay;
  if (!stars.error.empty()) return "three stars NOT VERIFIED: " + stars.error;
  return "NO THREE-STAR WIN among " + std::to_string(stars.copies) + " game copies searched";
}

// One line per level with three possible outcomes: won, NOT VERIFIED with its error, or NOT
// WINNABLE. A forgiveness of 0.1234 is printed as 12.3 %.
std::string Describe(const Verdict& v) {
  std::string line = "level " + std::to_string(v.index) + " " + v.name + ": ";
  const FlightVerdict& win = v.win;
  if (win.found) {
    char share[32];
    std::snprintf(share, sizeof(share), "%.1f", v.forgiveness * 100.0);
    return line + "won with " + Strokes(win.strokes, win.seconds) + " (" + std::to_string(win.copies) +
           " game copies searched), forgiveness " + share + " %" +
           (v.steering ? "" : ", won without a stroke after 5 s") + ", replay " + win.replay + "; " +
           DescribeThreeStars(v);
  }
  if (!win.error.empty()) return line + "NOT VERIFIED: " + win.error;
  return line + "NOT WINNABLE: no winning schedule among " + std::to_string(win.copies) + " game copies searched";
}

// One status line on a terminal, rewritten in place; nothing when standard error is a file.
class ProgressLine {
 public:
  explicit ProgressLine(std::size_t levels) : m_levels(levels), m_shown(isatty(STDERR_FILENO) != 0) {}
  void Show(std::size_t done, const std::vector<LevelChild>& running) {
    if (!m_shown) return;
    std::string text = "verify-levels: ";
    text += std::to_string(done);
    text += " of ";
    text += std::to_string(m_levels);
    text += " levels done";
    if (!running.empty()) text += "; searching";
    for (const LevelChild& child : running) {
      text += ' ';
      text += std::to_string(child.verdict.index);
    }
    // An unchanged text is not written again, so polls that bring only part of an answer do not
    // redraw the line.
    if (text == m_text) return;
    m_text = text;
    // The carriage return goes back to the first column and the escape sequence erases to the end
    // of the line, so a shorter text leaves nothing of a longer one.
    std::cerr << "\r\033[K" << text << std::flush;
  }
  void Clear() {
    if (m_shown) std::cerr << "\r\033[K" << std::flush;
    // Forgetting the text makes the next Show draw again even if it builds the same line, which is
    // no longer on the screen.
    m_text.clear();
  }

 private:
  std::size_t m_levels;
  bool m_shown;
  std::string m_text;
};

// The folder of the report and the replays, made now so that a long search never ends
// on a folder that is not there.
std::filesystem::path ReplayFolder(const Options& options) {
  if (!options.report || *options.report == "-") return ".";
  const std::filesystem::path folder = std::filesystem::path(*options.report).parent_path();
  // A report given as a bare file name has no parent path, and its replays go to the current
  // folder.
  if (folder.empty()) return ".";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw ReportError(folder.string() + ": the report's folder cannot be made (" + error.message() + ")");
  return folder;
}

// levelNN-NAME.json, and levelNN-NAME-3stars.json for the win with every star.
ReplayFiles ReplayFilesOf(const std::filesystem::path& folder, int index, const std::string& name) {
  char number[16];
  // Index 3 with the name Hill gives level03-Hill.json. Two digits are the least width, so index
  // 100 gives level100.
  std::snprintf(number, sizeof(number), "%02d", index);
  const std::string stem = std::string("level") + number + "-" + name;
  return {folder / (stem + ".json"), folder / (stem + "-3stars.json")};
}

// Values that exist only for a win are written as null without one, so each level has the same
// keys. Forgiveness keeps four decimals: 0.123456 becomes 0.1235.
Json ReportOf(const std::vector<Verdict>& verdicts) {
  Json levels = Json::array();
  for (const Verdict& v : verdicts)
    levels.push_back({{"index", v.index},
                      {"name", v.name},
                      {"winnable", v.win.found},
                      {"strokes", v.win.found ? Json(v.win.strokes) : Json()},
                      {"seconds", v.win.found ? Json(v.win.seconds) : Json()},
                      {"forgiveness", std::round(v.forgiveness * 10000.0) / 10000.0},
                      {"steering", v.steering},
                      {"replay", v.win.found ? Json(v.win.replay) : Json()},
                      {"threeStars", v.threeStars.found},
                      {"threeStarsReplay", v.threeStars.found ? Json(v.threeStars.replay) : Json()}});
  return {{"levels", levels}};
}

}  // namespace

int VerifyLevels(const Options& options) {
  const std::filesystem::path folder = ReplayFolder(options);
  const std::vector<std::string> names = LevelNames(options);
  // No more jobs than levels: 8 cores and 3 levels give 3. The inner max keeps the upper bound at
  // 1 or more when there are no levels, since clamp needs bounds in order.
  const std::size_t jobs = std::clamp<std::size_t>(UsableCores(), 1, std::max<std::size_t>(names.size(), 1));
  // Sized beforehand because children finish in any order and each verdict is stored at its
  // level's index, which keeps the report in level order.
  std::vector<Verdict> verdicts(names.size());
  std::vector<LevelChild> running;
  ProgressLine progress(names.size());
  // The report may go to standard output; the lines per level then go beside it.
  std::ostream& out = options.report && *options.report == "-" ? std::cerr : std::cout;
  std::size_t next = 0;
  std::size_t done = 0;
  while (done < names.size()) {
    // Fills the places freed by finished children, so the number running stays at jobs while
    // levels are left to start.
    for (; running.size() < jobs && next < names.size(); ++next) {
      const int index = static_cast<int>(next);
      running.push_back(StartLevel(options, index, names[next], ReplayFilesOf(folder, index, names[next])));
    }
    progress.Show(done, running);
    std::vector<pollfd> fds;
    // Rebuilt on each pass so that fds[i] belongs to running[i]. The zero revents make the loop
    // below skip every entry when a signal interrupts poll.
    for (const LevelChild& child : running) fds.push_back({child.pipe, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
      throw std::system_error(errno, std::generic_category(), "verify-levels: poll");
    // Goes backwards because a finished child is erased from running: that shifts only the entries
    // after it, which were already handled, and the lower indexes still match fds.
    for (std::size_t i = fds.size(); i-- > 0;) {
      // Tests for any event, not only POLLIN, since a child that closes its pipe with nothing left
      // to read is reported as a hang-up.
      if (fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        running[i].output.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      // Reached at end of file, and also when the read fails for a reason other than an
      // interruption. FinishLevel then judges whatever output was gathered.
      const Verdict verdict = FinishLevel(running[i]);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      verdicts[static_cast<std::size_t>(verdict.index)] = verdict;
      ++done;
      // The status line is erased before the level's line is printed, as both may go to the same
      // terminal.
      progress.Clear();
      out << Describe(verdict) << std::endl;
    }
  }
  progress.Clear();
  if (options.report) WriteRunReport(*options.report, ReportOf(verdicts));
  const auto notWon = std::count_if(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return !v.win.found; });
  const auto threeStars =
      std::count_if(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return v.threeStars.found; });
  // A level without a win of every star is still a level that can be won: it is named
  // above and in the report, and the run's status stays the winnability's.
  const std::string stars =
      "; " + std::to_string(threeStars) + " of " + std::to_string(verdicts.size()) + " with three stars\n";
  if (notWon == 0) {
    out << "verify-levels: every level can be won" << stars;
    return 0;
  }
  out << "verify-levels: " << notWon << " of " << verdicts.size() << " levels not shown winnable" << stars;
  return EXIT_NOT_WINNABLE;
}

}  // namespace app
