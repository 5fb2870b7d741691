// The command line of the real executable: help, version and rejected options.
#include <sstream>

#include "app/wingline_fixture.h"
#include "engine/core/prefs.h"

namespace app_tests {
namespace {

using CommandLineTest = WinglineTest;

// Each option is searched for together with its value placeholder, so dropping the N from
// "--frames N" fails as surely as dropping the option. The search runs one way: an option that
// help prints but this list lacks goes unnoticed here. The empty r.err pins requested help to
// standard output.
TEST_F(CommandLineTest, HelpListsEveryOption) {
  const RunResult r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  for (const char* option : {"--headless", "--frames N", "--replay FILE", "--record FILE", "--prefs PATH",
                             "--report FILE", "--screen WxH", "--screenshot FILE", "--seed N", "--level N",
                             "--assets DIR", "--audio-out FILE", "--verify-levels", "--help", "--version"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  // What an option needs and what each exit status means.
  for (const char* line : {"--screenshot FILE   windowed: needs --frames N", "\n  2  outside input",
                           "\n  3  the run played to its end but its progress could not be saved",
                           "\n  4  --verify-levels: a level cannot be won"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
}

// The manual page is written from the same table: every option --help lists, with its
// value and its description, and every exit status.
TEST_F(CommandLineTest, TheManualPageListsWhatHelpLists) {
  const std::string help = Run({"--help"}).out;
  const std::string page = ReadText(WINGLINE_MANUAL_PAGE);
  // Puts a backslash before each hyphen, the way the page spells them: "--seed" becomes
  // "\-\-seed". After an insertion at position at, the hyphen itself sits at at + 1, so the search
  // resumes at at + 2; resuming one earlier would find the same hyphen again and never end.
  const auto roff = [](std::string text) {
    for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 2)) text.insert(at, "\\");
    return text;
  };
  std::istringstream lines(help);
  int options = 0;
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 tests only the start of the line. Exit status rows such as "  4
    // --verify-levels: ..." have a digit after the two blanks and are skipped, though they mention
    // an option.
    if (line.rfind("  --", 0) != 0) continue;
    ++options;
    // The search starts behind the indentation and stops at the first double blank, since a single
    // one only parts an option from its value. "  --screenshot FILE   windowed: ..." gives gap 19,
    // the name "--screenshot FILE" and a description starting at 22. A row without a double blank
    // would make the second substr throw.
    const std::size_t gap = line.find("  ", 2);
    std::string name = line.substr(2, gap - 2);
    const std::string description = line.substr(line.find_first_not_of(' ', gap));
    // The value is set in italics, so "--seed N" becomes "--seed \fIN\fR"; a name without a value,
    // such as "--help", stays as it is. The hyphens are escaped afterwards, which leaves these
    // font marks untouched.
    if (const std::size_t space = name.find(' '); space != std::string::npos)
      name = name.substr(0, space) + " \\fI" + name.substr(space + 1) + "\\fR";
    // The closing newline makes the description match up to the end of its line, so extra text on
    // the page fails too.
    EXPECT_NE(page.find(".TP\n.B " + roff(name) + "\n" + roff(description) + "\n"), std::string::npos) << line;
  }
  // Without this, help text in another layout would match no row and the loop would pass having
  // compared nothing.
  EXPECT_GT(options, 0) << help;
  // Heading and first entry form one string, so status 0 has to open the section.
  EXPECT_NE(page.find(".SH EXIT STATUS\n.TP\n0\n"), std::string::npos);
  EXPECT_NE(page.find(".TP\n4\n\\-\\-verify\\-levels: a level cannot be won\n"), std::string::npos);
}

TEST_F(CommandLineTest, HelpWinsOverTheRestOfTheLine) {
  // The unknown option would end the run with status 2 by itself; placed behind --help it must not
  // matter.
  const RunResult r = Run({"--frames", "3", "--help", "--no-such-option"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Usage: wingline"), std::string::npos);
}

TEST_F(CommandLineTest, VersionPrintsTheProjectVersion) {
  const RunResult r = Run({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("wingline ") + WINGLINE_VERSION + "\n");
}

TEST_F(CommandLineTest, LaterValuesReplaceEarlierOnesAndEqualsFormWorks) {
  // The expected 4 comes from the second value, in the equals form, so one run covers both rules.
  // With "--report -" the whole of standard output has to parse as JSON.
  const RunResult r =
      Run({"--headless", "--frames", "99", "--frames=4", "--prefs", PathOf("p.sqlite"), "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["frames"], 4);
}

TEST_F(CommandLineTest, LevelStoresTheLevelToPlayBeforeTheFirstScene) {
  // Both runs share this file, the only thing that can carry the level from the first to the
  // second.
  const std::string prefs = PathOf("p.sqlite");
  const RunResult first = Run({"--headless", "--frames", "2", "--prefs", prefs, "--level", "1", "--report", "-"});
  ASSERT_EQ(first.status, 0) << first.err;
  const nlohmann::json report = nlohmann::json::parse(first.out);
  EXPECT_EQ(report["level"], 1);
  EXPECT_EQ(report["prefs"]["Level"], 1);
  // Kept in the store: a later run without the option plays the same level.
  const RunResult second = Run({"--headless", "--frames", "2", "--prefs", prefs, "--report", "-"});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(nlohmann::json::parse(second.out)["level"], 1);
}

// Information lines (here the SDK stand-ins starting) reach the terminal only with
// --verbose; a warning always does (here a stored value out of range).
TEST_F(CommandLineTest, InformationLinesNeedVerboseAndWarningsAlwaysShow) {
  ASSERT_EQ(RunHeadless(1).status, 0);
  {
    // The block ends the store's life before the runs below open the same file.
    engine::PrefsStore store(File("prefs.sqlite"));
    store.SetInt("Muted", 7);
  }
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose);
    const RunResult r = RunHeadless(3, verbose ? std::vector<std::string>{"--verbose"} : std::vector<std::string>{});
    ASSERT_EQ(r.status, 0) << r.err;
    // Comparing with verbose checks both directions: the line is present with the option and
    // absent without it.
    EXPECT_EQ(r.err.find("[info] [AttributionSdk]") != std::string::npos, verbose) << r.err;
    // Expected in both passes, so the first run must leave the stored 7 as it is.
    EXPECT_NE(r.err.find("[warning] stored \"Muted\""), std::string::npos) << r.err;
  }
}

TEST_F(CommandLineTest, MalformedOptionsEndWithStatus2AndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The large numbers probe different limits: 99999999999999999999 exceeds even 64 bits,
  // 3000000000 fits there but not in a signed 32-bit integer, and 4294967296 is one above the
  // largest unsigned 32-bit value.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames: 'ten' is not a whole number"},
      {{"--frames", "-1"}, "--frames: -1 is out of range"},
      {{"--frames", "12abc"}, "not a whole number"},
      {{"--frames", "99999999999999999999"}, "out of range"},
      {{"--frames", "3000000000"}, "out of range"},
      {{"--frames="}, "--frames: '' is not a whole number"},
      {{"--headless", "--frames"}, "--frames needs a value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--headless"}, "--headless needs --frames N"},
      {{"--headless", "--frames", "5", "--screenshot", "shot.png"}, "--screenshot needs a window"},
      {{"--screenshot", "shot.png"}, "--screenshot needs --frames N"},
      {{"--verify-levels", "--frames", "10"}, "--verify-levels flies its own schedules"},
      {{"--verify-levels", "--replay", "run.json"}, "--verify-levels flies its own schedules"},
      {{"--verify-levels", "--level", "2"}, "--verify-levels flies its own schedules"},
      {{"--verify-levels=yes"}, "--verify-levels takes no value"},
      {{"--level", "-1"}, "--level: -1 is out of range"},
      {{"--level", "first"}, "--level: 'first' is not a whole number"},
      {{"--screen", "540"}, "is not WIDTHxHEIGHT"},
      {{"--screen", "0x960"}, "--screen width: 0 is out of range"},
      {{"--screen", "540x"}, "--screen height: '' is not a whole number"},
      {{"--screen", "540x99999"}, "--screen height: 99999 is out of range"},
      {{"--seed", "-5"}, "--seed: -5 is out of range"},
      {{"--seed", "4294967296"}, "--seed: 4294967296 is out of range"},
      {{"--report", ""}, "--report: the file name is empty"},
      {{"--audio-out="}, "--audio-out: the file name is empty"},
      {{"--headless", "--frames", "1", "--assets", "/nonexistent"}, "--assets: /nonexistent: no such folder"},
      {{"--headless", "--frames", "1", "--assets", "/dev/null"}, "--assets: /dev/null is not a folder"},
      {{"--verify-levels", "--assets", "/nonexistent"}, "--assets: /nonexistent: no such folder"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& arg : c.args) line += arg + " ";
    SCOPED_TRACE(line);
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Complaints belong on standard error alone, so a caller reading a report from standard output
    // gets nothing to mistake for one.
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace app_tests
