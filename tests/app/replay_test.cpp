// Replay files through the real executable: what is rejected, and what a recording gives back.
#include <sys/stat.h>

#include "app/replay_file.h"
#include "app/wingline_fixture.h"
#include "engine/core/prefs.h"

namespace app_tests {
namespace {

using ReplayTest = WinglineTest;

// Feeds the executable one broken replay at a time and expects exit status 2, an error line that
// joins the file's path to the fault, and no report. The cases run from text that won't parse,
// through missing, unknown or mistyped keys, to single entries whose index the message must give.
TEST_F(ReplayTest, MalformedReplayFilesEndWithStatus2NamingFileAndFault) {
  struct Case {
    // Contents of the replay file, written out exactly as given, so a case may also be empty or
    // cut off in the middle of an array.
    std::string text;
    // Text that must follow the path and a colon. It's searched for as a substring, so several
    // cases stop before the "got ..." part or before an upper limit.
    std::string message;
  };
  // Some numbers sit on purpose at the edge of a type. 18446744073709551615 is the largest
  // unsigned 64-bit value and would turn into -1 if narrowed to signed, yet the message must still
  // be about the range. 1e999 overflows a double, so parsing itself fails, while 1e300 parses as a
  // double but is far beyond a float's maximum of about 3.4e38 and must be refused as not finite.
  const std::vector<Case> cases = {
      {"", "not valid JSON"},
      {"{\"version\": 1, \"screen\": [540, 960], \"pointer\": [", "not valid JSON"},
      {"[1, 2]", "the replay must be a JSON object"},
      {R"({"screen": [540, 960], "pointer": []})", "missing \"version\""},
      {R"({"version": 1, "pointer": []})", "missing \"screen\""},
      {R"({"version": 1, "screen": [540, 960]})", "missing \"pointer\""},
      {R"({"version": 2, "screen": [540, 960], "pointer": []})", "\"version\" must be 1, got 2"},
      {R"({"version": "1", "screen": [540, 960], "pointer": []})", "\"version\" must be 1, got a text of 1 character"},
      {R"({"version": 1, "screen": [540, 960], "pointer": [], "pointers": []})", "unknown key \"pointers\""},
      {R"({"version": 1, "screen": [540], "pointer": []})", "\"screen\" must be [width, height]"},
      {R"({"version": 1, "screen": [0, 960], "pointer": []})", "\"screen\" width must be between 1 and 16384, got 0"},
      {R"({"version": 1, "screen": [540, 960.5], "pointer": []})", "\"screen\" height must be a whole number"},
      {R"({"version": 1, "screen": [540, 960], "pointer": {}})", "\"pointer\" must be an array"},
      {R"({"version": 1, "screen": [540, 960], "pointer": [[0, 1, 2]]})", "pointer[0] must be [frame, x, y, held]"},
      {R"({"version": 1, "screen": [540, 960], "pointer": [7]})", "pointer[0] must be [frame, x, y, held]"},
      {R"({"version": 1, "screen": [540, 960], "pointer": [[-1, 1, 2, 0]]})", "pointer[0] frame must be between 0"},
      {R"({"version": 1, "screen": [540, 960], "pointer": [[1.5, 1, 2, 0]]})",
       "pointer[0] frame must be a whole number"},
      {R"({"version": 1, "screen": [540, 960], "pointer": [[18446744073709551615, 1, 2, 0]]})",
       "pointer[0] frame must be between 0 and 2147483647"},
      {R"({"version": 1, "screen": [540, 960], "pointer": [[5, 1, 2, 0], [4, 1, 2, 0]]})",
       "pointer[1] frame 4 comes before the previous entry's frame 5"},
      {R"({"version": 1, "screen": [540, 960], "pointer": [[0, "1", 2, 0]]})", "pointer[0] x must be a number"},
      {R"({"version": 1, "screen": [540, 960], "pointer": [[0, 1, null, 0]]})", "pointer[0] y must be a number"},
      {R"({"version": 1, "screen": [540, 960], "pointer": [[0, 1e999, 2, 0]]})", "not valid JSON"},
      {R"({"version": 1, "screen": [540, 960], "pointer": [[0, 1, 1e300, 0]]})",
       "pointer[0] y must be a finite number"},
      {R"({"version": 1, "screen": [540, 960], "pointer": [[0, 1, 2, 2]]})",
       "pointer[0] held (0 or 1) must be between 0 and 1"},
      {R"({"version": 1, "screen": [540, 960], "pointer": [[0, 1, 2, true]]})",
       "pointer[0] held (0 or 1) must be a whole number"},
      {R"({"version": 1, "screen": [540, 960], "screens": {}, "pointer": []})", "\"screens\" must be an array"},
      {R"({"version": 1, "screen": [540, 960], "screens": [[0, 540]], "pointer": []})",
       "screens[0] must be [frame, width, height]"},
      {R"({"version": 1, "screen": [540, 960], "screens": [[3, 0, 960]], "pointer": []})",
       "screens[0] width must be between 1 and 16384, got 0"},
      {R"({"version": 1, "screen": [540, 960], "screens": [[3, 540, 20000]], "pointer": []})",
       "screens[0] height must be between 1 and 16384"},
      {R"({"version": 1, "screen": [540, 960], "screens": [[5, 540, 960], [4, 960, 540]], "pointer": []})",
       "screens[1] frame 4 comes before the previous entry's frame 5"},
      {R"({"version": 1, "screen": [540, 960], "focus": 0, "pointer": []})", "\"focus\" must be an array"},
      {R"({"version": 1, "screen": [540, 960], "focus": [[3]], "pointer": []})",
       "focus[0] must be [frame, focused], got an array of 1 element"},
      {R"({"version": 1, "screen": [540, 960], "focus": [[3, 2]], "pointer": []})",
       "focus[0] focused (0 or 1) must be between 0 and 1"},
      {R"({"version": 1, "screen": [540, 960], "focus": [[3, 0], [2, 1]], "pointer": []})",
       "focus[1] frame 2 comes before the previous entry's frame 3"},
      {R"({"version": 1, "screen": [540, 960], "submit": {}, "pointer": []})", "\"submit\" must be an array of frames"},
      {R"({"version": 1, "screen": [540, 960], "submit": [4, 3], "pointer": []})",
       "submit[1] frame 3 comes before the previous entry's frame 4"},
      {R"({"version": 1, "screen": [540, 960], "submit": [-1], "pointer": []})", "submit[0] frame must be between 0"},
      {R"({"version": 1, "screen": [540, 960], "back": 5, "pointer": []})", "\"back\" must be an array of frames"},
      {R"({"version": 1, "screen": [540, 960], "back": [9, 4], "pointer": []})",
       "back[1] frame 4 comes before the previous entry's frame 9"},
      {R"({"version": 1, "screen": [540, 960], "back": [-1], "pointer": []})", "back[0] frame must be between 0"},
  };
  // The cases share this one path, each overwriting the text of the case before, so the expected
  // prefix stays the same and SCOPED_TRACE is what tells the cases apart when one fails.
  const std::string replay = PathOf("bad.json");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteText(replay, c.text);
    const RunResult r = RunHeadless(3, {"--replay", replay, "--report", PathOf("report.json")});
    EXPECT_EQ(r.status, 2);
    // Searching for path and message as one string ties the fault to its file; finding the two
    // separately would also accept a message that blames something else.
    EXPECT_NE(r.err.find(replay + ": " + c.message), std::string::npos) << r.err;
    // A rejected replay must leave no report behind. The file isn't removed between cases, so if
    // one case did write it, the later cases would fail here too: look at the first failure.
    EXPECT_FALSE(std::filesystem::exists(File("report.json")));
  }
}

// Covers paths that yield no text to parse. The error must give the reason after the path, so that
// a mistyped name can be told from a folder given by mistake.
TEST_F(ReplayTest, MissingOrUnreadableReplayIsReportedWithWhy) {
  struct Case {
    std::string path;
    std::string why;
  };
  // Nothing writes absent.json, so opening it gives the system's own text for a missing file. The
  // second case passes the test's temporary folder itself, which exists but isn't a file.
  const Case cases[] = {
      {PathOf("absent.json"), "cannot be read (No such file or directory)"},
      {temp_.Path().string(), "is a folder, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const RunResult r = RunHeadless(3, {"--replay", c.path});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.path + ": " + c.why), std::string::npos) << r.err;
  }
}

// Inputs that could exhaust the stack, fill memory or block for good if they were simply opened
// and parsed. Each must instead end the run with status 2 and a message that starts with its path.
TEST_F(ReplayTest, ReplaysNestedTooDeeplyOrTooLargeOrNotPlainFilesEndWithStatus2NamingThem) {
  // Stops right after the "pointer" key, leaving the object open; the value and the closing brace
  // are added below.
  const std::string head = R"({"version": 1, "screen": [540, 960], "pointer": )";
  // About 140 KB of arrays, each inside the one before.
  WriteText(File("deep.json"), head + std::string(70000, '[') + std::string(70000, ']') + "}");
  // The same nesting placed under "version", which shows that the depth limit covers the whole
  // document and is reported ahead of the complaint about a version that isn't 1.
  WriteText(File("deep-version.json"), R"({"version": )" + std::string(5000, '[') + std::string(5000, ']') +
                                           R"(, "screen": [540, 960], "pointer": []})");
  // resize_file needs a file that already exists, so an empty one is created first.
  WriteText(File("huge.json"), "");
  // One byte over the limit: 64 * 1024 * 1024 = 67108864, so the message must say 67108865.
  // Growing the file by resizing fills it with zero bytes without the test having to build 64 MB
  // of text.
  std::filesystem::resize_file(File("huge.json"), app::MAX_REPLAY_BYTES + 1);
  std::filesystem::create_directories(File("folder"));
  // An assertion rather than an expectation, because without the pipe its case would only test a
  // missing file. No process ever writes to the pipe, so a plain blocking open for reading would
  // hang the run instead of failing it.
  ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0600), 0);
  struct Case {
    std::string file;
    std::string message;
  };
  // /dev/zero never reaches an end of file, so it has to be turned down for what it is and not for
  // how much was read from it.
  const std::vector<Case> cases = {
      {PathOf("deep.json"), "arrays and objects nested more than 64 deep"},
      {PathOf("deep-version.json"), "arrays and objects nested more than 64 deep"},
      {PathOf("huge.json"), "is 67108865 bytes, more than the 67108864 bytes such a file may have"},
      {PathOf("folder"), "is a folder, not a file"},
      {PathOf("pipe"), "is a pipe, not a regular file"},
      {"/dev/zero", "is a device, not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const RunResult r = RunHeadless(3, {"--replay", c.file});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.file + ": " + c.message), std::string::npos) << r.err;
  }
}

// Error messages may give the kind and size of a wrong value but not its contents, so a huge value
// can't flood the error output.
TEST_F(ReplayTest, ABadValueIsDescribedByItsKindNotPrinted) {
  const std::string big(100000, 'x');
  struct Case {
    std::string pointer;
    std::string message;
  };
  // The long text hides in three places: as the held value, inside an object within an entry, and
  // inside an array within an object. Only the outermost value is described, so the second case
  // reads "an array of 1 element" although the object in it has two members.
  const std::vector<Case> cases = {
      {"[[0, 1, 2, \"" + big + "\"]]",
       "pointer[0] held (0 or 1) must be a whole number, got a text of 100000 characters"},
      {"[[{\"a\": \"" + big + "\", \"b\": []}]]", "pointer[0] must be [frame, x, y, held], got an array of 1 element"},
      {"[{\"frame\": [\"" + big + "\"]}]", "pointer[0] must be [frame, x, y, held], got an object of 1 member"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    WriteText(File("bad.json"), R"({"version": 1, "screen": [540, 960], "pointer": )" + c.pointer + "}");
    const RunResult r = RunHeadless(3, {"--replay", PathOf("bad.json")});
    EXPECT_EQ(r.status, 2);
    // Prints only the start of the error output on failure, since a message that did echo the
    // value would run to 100000 characters.
    EXPECT_NE(r.err.find(PathOf("bad.json") + ": " + c.message), std::string::npos) << r.err.substr(0, 500);
    // The message check above would still pass if the value were printed after it; this bound
    // catches that, as echoing the text would add 100000 characters.
    EXPECT_LT(r.err.size(), 1000u);
  }
}

// Replays a pointer list while recording it and expects the same list back. The entry at -4, 900
// lies outside the 600 x 800 screen, so positions must be kept as they are and not clamped to it.
TEST_F(ReplayTest, RecordingAReplayedRunGivesThePointerDataBack) {
  // Changes only, as a recording keeps them, including same-position presses and fractions.
  const std::string replay = R"({"version": 1, "screen": [600, 800], "pointer": [
    [2, 100, 200, 1], [3, 110.5, 205.25, 1], [5, 110.5, 205.25, 0], [6, -4, 900, 0], [9, 300, 400, 1]]})";
  WriteText(File("in.json"), replay);
  // Twelve frames, 0 to 11, reach past the last entry at frame 9; a shorter run would cut the
  // recording off.
  const RunResult r = RunHeadless(12, {"--replay", PathOf("in.json"), "--record", PathOf("out.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json in = nlohmann::json::parse(replay);
  const nlohmann::json out = ReadJson(File("out.json"));
  EXPECT_EQ(out["version"], 1);
  EXPECT_EQ(out["screen"], in["screen"]);
  // Compared as parsed JSON, where 100 and 100.0 are equal, so the recorder's way of writing
  // numbers doesn't matter here. The fractions .5 and .25 are exact in binary and survive the trip
  // without rounding.
  EXPECT_EQ(out["pointer"], in["pointer"]);

  // The recording replays to the same recording.
  const RunResult again = RunHeadless(12, {"--replay", PathOf("out.json"), "--record", PathOf("again.json")});
  ASSERT_EQ(again.status, 0) << again.err;
  // Compared as text this time: both files come from the recorder, so even their formatting must
  // agree.
  EXPECT_EQ(ReadText(File("again.json")), ReadText(File("out.json")));
}

// A window resized during a recorded run: the recording keeps the screen changes with
// the pointer, so that it replays to the run that was recorded.
TEST_F(ReplayTest, ScreenChangesAreReplayedAndRecordedAgain) {
  // Portrait, then landscape from frame 5, then a large portrait screen: the same stroke
  // across the pad's lower left on the last screen (the pad starts 30 pixels in there).
  const std::string replay = R"({"version": 1, "screen": [540, 960], "screens": [[5, 960, 540], [8, 1080, 1920]],
    "pointer": [[10, 100, 100, 1], [11, 600, 100, 1], [12, 600, 100, 0]]})";
  WriteText(File("in.json"), replay);
  RunResult r = RunHeadless(
      240, {"--replay", PathOf("in.json"), "--record", PathOf("out.json"), "--report", PathOf("first.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json out = ReadJson(File("out.json"));
  // "screen" stays the size the run began with; the later sizes belong in "screens" with their
  // frames.
  EXPECT_EQ(out["screen"], nlohmann::json::parse("[540, 960]"));
  EXPECT_EQ(out["screens"], nlohmann::json::parse("[[5, 960, 540], [8, 1080, 1920]]"));
  const nlohmann::json first = ReadJson(File("first.json"));
  // Without this flag a run that produced no stroke would pass, as the loop below would have
  // nothing to check.
  bool stroke = false;
  for (const auto& event : first["events"])
    if (event["type"] == "stroke") {
      stroke = true;
      // The stroke goes from x = 100 to x = 600 at a constant y, hence 500.
      EXPECT_EQ(event["length"], 500.0) << "500 pixels on the 1080 x 1920 screen are 500 units";
    }
  EXPECT_TRUE(stroke) << "the stroke lies on the pad of the screen it was drawn on";
  // The pad of the last screen, 30 pixels in from both sides of its 1080 width. The stroke, x 100
  // to 600 at y = 100, lies inside it.
  EXPECT_EQ(first["pad"], nlohmann::json::parse(R"({"x0": 30.0, "y0": 30.0, "x1": 1050.0, "y1": 590.0})"));

  // Both runs use the same preferences file. Removing it lets the second run start from the same
  // empty state as the first, so a difference in the events can only come from the replay.
  std::filesystem::remove(File("prefs.sqlite"));
  r = RunHeadless(
      240, {"--replay", PathOf("out.json"), "--record", PathOf("again.json"), "--report", PathOf("second.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadText(File("again.json")), ReadText(File("out.json")));
  const nlohmann::json second = ReadJson(File("second.json"));
  EXPECT_EQ(second["events"], first["events"]);
  EXPECT_EQ(second["plane"], first["plane"]);
}

// A click shorter than a frame: the button went down and up (or up and down) between two
// frames. The recording keeps every change of that frame, so that its replay presses and
// releases in the same frame as the run it recorded.
TEST_F(ReplayTest, PressesAndReleasesBetweenTwoFramesAreRecorded) {
  // Click within one frame, then a release and new press within frame 6, then three changes in a
  // frame, which leave the button held after frame 2 and up after frame 4. A recorder that kept
  // just the last state of a frame would turn the first case into [[3, 100, 100, 0]] and lose the
  // click.
  const std::vector<std::string> cases = {
      "[[3, 100, 100, 1], [3, 100, 100, 0]]",
      "[[2, 50, 50, 1], [6, 60, 60, 0], [6, 60, 60, 1], [8, 60, 60, 0]]",
      "[[2, 50, 50, 1], [2, 50, 50, 0], [2, 50, 50, 1], [4, 50, 50, 0], [4, 50, 50, 1], [4, 50, 50, 0]]",
  };
  for (const auto& pointer : cases) {
    SCOPED_TRACE(pointer);
    WriteText(File("in.json"), R"({"version": 1, "screen": [540, 960], "pointer": )" + pointer + "}");
    RunResult r = RunHeadless(
        10, {"--replay", PathOf("in.json"), "--record", PathOf("out.json"), "--report", PathOf("first.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadJson(File("out.json"))["pointer"], nlohmann::json::parse(pointer));
    // Clears what the recorded run may have stored, so that its replay starts from the same state.
    // The removal at the end of the loop does the same for the next case.
    std::filesystem::remove(File("prefs.sqlite"));
    r = RunHeadless(10, {"--replay", PathOf("out.json"), "--report", PathOf("second.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Matching lists in the file aren't enough; the replayed run must also report the same events
    // on the same frames.
    EXPECT_EQ(ReadJson(File("second.json"))["events"], ReadJson(File("first.json"))["events"]);
    std::filesystem::remove(File("prefs.sqlite"));
  }
}

// Without --frames a replay runs to its last entry, pointer or screen, and 40 s after it.
TEST_F(ReplayTest, AReplayWithoutFramesRunsToItsLastEntryAndItsTail) {
  struct Case {
    std::string lists;
    // Expected length of the run: the latest frame in the lists plus the tail.
    long frames;
  };
  // The tail of 40 s is 2400 frames, at 60 a second. An empty list gives the tail alone; otherwise
  // the latest entry of any list counts, so a screen change at 45 beats a pointer entry at 30 and
  // gives 45 + 2400 = 2445. A focus change counts in the same way.
  const std::vector<Case> cases = {
      {R"("pointer": [])", 2400},
      {R"("pointer": [[0, 10, 10, 1], [30, 10, 10, 0]])", 2430},
      {R"("screens": [[45, 960, 540]], "pointer": [[30, 10, 10, 0]])", 2445},
      {R"("focus": [[50, 0]], "pointer": [[30, 10, 10, 0]])", 2450},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lists);
    WriteText(File("in.json"), R"({"version": 1, "screen": [540, 960], )" + c.lists + "}");
    // Calls Run directly because RunHeadless passes --frames, which would set the length under
    // test. The preferences file must then be named here, and the report goes to standard output.
    const RunResult r =
        Run({"--headless", "--replay", PathOf("in.json"), "--prefs", PathOf("prefs.sqlite"), "--report", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["frames"], c.frames);
  }
}

// The application's focus, lost and regained during a recorded run, is recorded with
// the pointer so that a game that pauses without it replays the same.
TEST_F(ReplayTest, FocusChangesAreReplayedAndRecordedAgain) {
  WriteText(File("in.json"), R"({"version": 1, "screen": [540, 960], "focus": [[3, 0], [7, 1], [9, 0]],
    "pointer": [[2, 100, 100, 1]]})");
  const RunResult r = RunHeadless(12, {"--replay", PathOf("in.json"), "--record", PathOf("out.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  // Focus is lost again at frame 9 and not regained before the run ends at frame 11; that open end
  // must be recorded too.
  EXPECT_EQ(ReadJson(File("out.json"))["focus"], nlohmann::json::parse("[[3, 0], [7, 1], [9, 0]]"));
  // The optional list is left out when it would be empty, rather than written as [].
  EXPECT_FALSE(ReadJson(File("out.json")).contains("screens")) << "no screen changed";
}

// Space or Enter pressed in a recorded run presses the shown panel's main button: here
// Start, then nothing while no panel is shown. The recording keeps the presses.
TEST_F(ReplayTest, SubmitKeyPressesAreReplayedAndRecordedAgain) {
  WriteText(File("in.json"), R"({"version": 1, "screen": [540, 960], "submit": [10, 40], "pointer": []})");
  const RunResult r = RunHeadless(60, {"--replay", PathOf("in.json"), "--record", PathOf("out.json"), "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The press at frame 40 has no effect on the game but is still recorded: the recording holds the
  // input, not what came of it.
  EXPECT_EQ(ReadJson(File("out.json"))["submit"], nlohmann::json::parse("[10, 40]"));
  const nlohmann::json report = nlohmann::json::parse(r.out);
  std::vector<long> starts;
  for (const auto& event : report["events"])
    if (event["type"] == "start") starts.push_back(event["frame"].get<long>());
  // Exactly one start, on the very frame of the first press. A second entry would mean that the
  // press at 40 also acted.
  EXPECT_EQ(starts, std::vector<long>{10});
}

// The back key pauses a flight and resumes it; a recording keeps its presses, so that
// the run replays with its pause to the same report.
TEST_F(ReplayTest, BackKeyPressesPauseAndAreReplayedAndRecordedAgain) {
  // The level has to be stored before the executable starts. The store is a temporary, destroyed
  // at the end of this statement, so it no longer exists when the run opens the same file.
  engine::PrefsStore(File("prefs.sqlite")).SetInt("Level", FLIGHT_LEVEL);
  const std::string replay = R"({"version": 1, "screen": [540, 960], "back": [200, 320],
    "pointer": [[10, 25, 25, 1], [11, 405, 25, 1], [12, 405, 25, 0]]})";
  WriteText(File("in.json"), replay);
  RunResult r = RunHeadless(
      600, {"--replay", PathOf("in.json"), "--record", PathOf("out.json"), "--report", PathOf("first.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json first = ReadJson(File("first.json"));
  // Keeps type and frame together in report order, so one comparison checks which events happened,
  // when, and in what sequence.
  std::vector<std::pair<std::string, long>> pauses;
  for (const auto& event : first["events"])
    if (event["type"] == "pause" || event["type"] == "resume") pauses.emplace_back(event["type"], event["frame"]);
  // The extra parentheses are needed: the macro would otherwise split its arguments at the commas
  // inside the braces.
  EXPECT_EQ(pauses, (std::vector<std::pair<std::string, long>>{{"pause", 200}, {"resume", 320}}));
  EXPECT_EQ(ReadJson(File("out.json"))["back"], nlohmann::json::parse("[200, 320]"));

  std::filesystem::remove(File("prefs.sqlite"));
  // Deleting the file also deletes the level, so it must be set again before the replay; otherwise
  // the two runs wouldn't begin alike.
  engine::PrefsStore(File("prefs.sqlite")).SetInt("Level", FLIGHT_LEVEL);
  r = RunHeadless(600, {"--replay", PathOf("out.json"), "--report", PathOf("second.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json second = ReadJson(File("second.json"));
  // The pause shifts what comes after it, so equal events and an equal plane show that it began
  // and ended on the same frames in both runs.
  EXPECT_EQ(second["events"], first["events"]);
  EXPECT_EQ(second["plane"], first["plane"]);
}

// The pause panel's Quit ends a run after the frame that took the tap, before the
// frames asked for: the report and the recording stop there, and the recording replays
// to the same report.
TEST_F(ReplayTest, QuitOnThePausePanelEndsTheRunAndReplaysExactly) {
  engine::PrefsStore(File("prefs.sqlite")).SetInt("Level", FLIGHT_LEVEL);
  // A stroke along the pad's bottom, the pause button at the top left, then the pause
  // panel's Quit, below the middle of the screen.
  WriteText(File("in.json"), R"({"version": 1, "screen": [540, 960], "pointer": [[10, 25, 25, 1], [11, 405, 25, 1],
    [12, 405, 25, 0], [100, 60, 852, 1], [101, 60, 852, 0], [120, 270, 330, 1], [121, 270, 330, 0]]})");
  RunResult r = RunHeadless(
      600, {"--replay", PathOf("in.json"), "--record", PathOf("out.json"), "--report", PathOf("first.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json first = ReadJson(File("first.json"));
  // Frames count from 0 and the tap on Quit is completed by the release at frame 121, so frames 0
  // to 121 ran: 122 of the 600 asked for.
  EXPECT_EQ(first["frames"], 122);
  std::vector<std::pair<std::string, long>> ends;
  for (const auto& event : first["events"])
    if (event["type"] == "pause" || event["type"] == "quit") ends.emplace_back(event["type"], event["frame"]);
  // Both events fall on the release and not on the press: 101 rather than 100, and 121 rather than
  // 120.
  EXPECT_EQ(ends, (std::vector<std::pair<std::string, long>>{{"pause", 101}, {"quit", 121}}));

  std::filesystem::remove(File("prefs.sqlite"));
  engine::PrefsStore(File("prefs.sqlite")).SetInt("Level", FLIGHT_LEVEL);
  // Run without --frames this time, so nothing but the recorded Quit can end the replay at 122
  // frames; by its last entry and tail alone it would go on for about 2400 more.
  r = Run({"--headless", "--replay", PathOf("out.json"), "--prefs", PathOf("prefs.sqlite"), "--report",
           PathOf("second.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json second = ReadJson(File("second.json"));
  EXPECT_EQ(second["frames"], first["frames"]);
  EXPECT_EQ(second["events"], first["events"]);
  EXPECT_EQ(second["plane"], first["plane"]);
}

// Ten frames are 0 to 9, so the entry at frame 50 is never reached. At frame 4 the button was
// already held, so the first entry there only moves the pointer and can be dropped, while the
// second releases the button and must stay.
TEST_F(ReplayTest, RecordingStopsAtTheLastFrameRun) {
  WriteText(File("in.json"), R"({"version": 1, "screen": [540, 960], "pointer": [
    [0, 10, 10, 1], [4, 20, 20, 1], [4, 30, 30, 0], [50, 40, 40, 1]]})");
  const RunResult r = RunHeadless(10, {"--replay", PathOf("in.json"), "--record", PathOf("out.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  // Entries of one frame collapse to the last; entries after the run are not seen.
  EXPECT_EQ(ReadJson(File("out.json"))["pointer"], nlohmann::json::parse("[[0, 10, 10, 1], [4, 30, 30, 0]]"));
}

// Records without a replay as input. The whole document is compared, so the screen must come from
// --screen, "pointer" must be there though empty, and the optional lists must be absent.
TEST_F(ReplayTest, ARunWithoutPointerRecordsAnEmptyReplayOfItsScreen) {
  const RunResult r = RunHeadless(5, {"--screen", "720x1280", "--record", PathOf("out.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadJson(File("out.json")),
            nlohmann::json::parse(R"({"version": 1, "screen": [720, 1280], "pointer": []})"));
}

// Giving --screen along with a replay is allowed only if both name the same size; a different one
// ends the run with status 2 instead of one of them silently winning.
TEST_F(ReplayTest, ScreenOptionMustMatchTheReplaysScreen) {
  WriteText(File("in.json"), R"({"version": 1, "screen": [540, 960], "pointer": []})");
  const RunResult same = RunHeadless(2, {"--replay", PathOf("in.json"), "--screen", "540x960"});
  EXPECT_EQ(same.status, 0) << same.err;
  const RunResult other = RunHeadless(2, {"--replay", PathOf("in.json"), "--screen", "600x800"});
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.err.find("--screen 600x800 differs from the screen of replay"), std::string::npos) << other.err;
}

// The folder of the target is never created, so the recording can't be written there, and the run
// must report that path with status 2 rather than end as a success without its file.
TEST_F(ReplayTest, UnwritableRecordFileIsReported) {
  const std::string target = PathOf("no-such-folder/out.json");
  const RunResult r = RunHeadless(2, {"--record", target});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(target + ": cannot be written"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace app_tests
