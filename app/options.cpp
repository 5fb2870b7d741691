/*
 * Turns the command line into Options and prints the help and the manual page, all from the one
 * table in Rules. ParseOptions splits each argument into name and value, finds its rule and lets
 * the rule's apply function check and store the value; CheckCombination runs last, on the complete
 * set. Input that cannot be used ends in a UsageError naming the option or argument. Since
 * HelpText and ManualPage walk the same table, an option added there is parsed and documented at
 * once.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <string_view>

#include "app/exit_status.h"

namespace app {

namespace {

// A whole number in [min, max], written in decimal digits only.
long long ParseNumber(const std::string& option, const std::string& text, long long min, long long max) {
  long long value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes a leading minus but no plus sign or space, so -5 is read as a number and then
  // fails a range that starts at 0, while +5 is not a whole number.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // On overflow from_chars leaves value unchanged but moves stop past the digits. Twenty nines are
  // therefore reported as out of range, and twenty nines followed by a letter as not a number.
  const bool tooLarge = error == std::errc::result_out_of_range && stop == end;
  if (text.empty() || (error != std::errc() && !tooLarge) || stop != end)
    throw UsageError(option + ": '" + text + "' is not a whole number");
  // tooLarge is tested first because value holds no result then; for the same reason the message
  // quotes the text, not the value.
  if (tooLarge || value < min || value > max)
    throw UsageError(option + ": " + text + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) +
                     ")");
  return value;
}

// Splits at the first lowercase x: 540x960 gives 540 and 960. In 540x960x2 the height would be
// 960x2, which ParseNumber refuses, as it does an empty side.
ScreenSize ParseScreen(const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) throw UsageError("--screen: '" + text + "' is not WIDTHxHEIGHT (for example 540x960)");
  return {static_cast<int>(ParseNumber("--screen width", text.substr(0, x), 1, MAX_SCREEN_SIDE)),
          static_cast<int>(ParseNumber("--screen height", text.substr(x + 1), 1, MAX_SCREEN_SIDE))};
}

// Catches an empty value such as --replay= early. Whether the file exists is not checked here.
std::filesystem::path ParsePath(const std::string& option, const std::string& text) {
  if (text.empty()) throw UsageError(option + ": the file name is empty");
  return text;
}

// One option of the command line. The value text is only a placeholder for the help, the manual
// page and the message about a missing value; whether it is null decides if the option takes a
// value.
struct OptionRule {
  const char* name;
  const char* value;  // nullptr for a flag
  std::string description;
  std::function<void(Options&, const std::string&)> apply;
};

const std::vector<OptionRule>& Rules() {
  // Built on the first call and kept until the program ends, so the references FindRule returns
  // stay valid. The order here is the order in the help and the manual page.
  static const std::vector<OptionRule> rules = {
      {"--headless", nullptr, "run without a window; every frame advances exactly 1/60 s",
       [](Options& o, const std::string&) { o.headless = true; }},
      {"--frames", "N",
       "stop after N frames (needed with --headless and --screenshot; with --replay, by default the replay's "
       "last frame plus " +
           std::to_string(REPLAY_TAIL_SECONDS) + " s)",
       [](Options& o, const std::string& v) {
         o.frames = static_cast<long>(ParseNumber("--frames", v, 0, MAX_FRAME));
       }},
      {"--replay", "FILE", "take the pointer from a replay file instead of the mouse or touch screen",
       [](Options& o, const std::string& v) { o.replay = ParsePath("--replay", v); }},
      {"--record", "FILE", "write the pointer of this run to a replay file",
       [](Options& o, const std::string& v) { o.record = ParsePath("--record", v); }},
      {"--prefs", "PATH",
       "the preferences database (default $XDG_DATA_HOME/wingline/prefs.sqlite, else "
       "~/.local/share/wingline/prefs.sqlite)",
       [](Options& o, const std::string& v) { o.prefs = ParsePath("--prefs", v); }},
      {"--report", "FILE", "at exit, write a JSON report of the run ('-' for standard output)",
       [](Options& o, const std::string& v) { o.report = ParsePath("--report", v).string(); }},
      {"--screen", "WxH", "screen size in pixels (the window size when windowed; default 540x960)",
       [](Options& o, const std::string& v) { o.screen = ParseScreen(v); }},
      {"--screenshot", "FILE", "windowed: needs --frames N; writes frame N as PNG, then exits",
       [](Options& o, const std::string& v) { o.screenshot = ParsePath("--screenshot", v); }},
      {"--seed", "N", "seed the engine's random generator (0 to 4294967295)",
       [](Options& o, const std::string& v) {
         // The range check comes before the cast, so no seed is silently cut to 32 bits.
         o.seed = static_cast<std::uint32_t>(ParseNumber("--seed", v, 0, std::numeric_limits<std::uint32_t>::max()));
       }},
      {"--level", "N", "store level index N as the level to play (the store's Level) before the first scene, then play",
       [](Options& o, const std::string& v) {
         // Any index that fits an int passes; whether the game has such a level is not checked
         // here.
         o.level = static_cast<int>(ParseNumber("--level", v, 0, std::numeric_limits<int>::max()));
       }},
      {"--assets", "DIR", "read scenes, templates and resources from DIR instead of the built-in assets folder",
       [](Options& o, const std::string& v) { o.assets = ParsePath("--assets", v); }},
      {"--audio-out", "FILE", "write the run's mixed sound to a 16-bit PCM WAV file, exactly as long as the run",
       [](Options& o, const std::string& v) { o.audioOut = ParsePath("--audio-out", v); }},
      {"--verify-levels", nullptr,
       "headless: search stroke schedules until every level is won; writes each winning schedule as a replay "
       "file beside the --report file (or here; its folder is made), reports per level, exits " +
           std::to_string(EXIT_NOT_WINNABLE) + " when a level cannot be won",
       [](Options& o, const std::string&) { o.verifyLevels = true; }},
      {"--verbose", nullptr, "also print the log's information lines (by default only warnings and errors)",
       [](Options& o, const std::string&) { o.verbose = true; }},
      {"--help", nullptr, "show this help and exit", [](Options& o, const std::string&) { o.help = true; }},
      {"--version", nullptr, "show the version and exit", [](Options& o, const std::string&) { o.version = true; }},
  };
  return rules;
}

// The two lines --help and the manual page start with.
constexpr const char* SUMMARY = "Draw a wing on the pad; the stroke's length sets the plane's flight.";
constexpr const char* WITHOUT_OPTIONS = "Without options, opens a 540x960 window and plays.";

// text as roff body text: backslashes and hyphens escaped, and no line that starts
// with a control character.
std::string RoffText(std::string_view text) {
  // Only the start of text is guarded against control characters, so it must be a single line. For
  // example, --seed becomes \-\-seed.
  std::string roff;
  for (const char c : text) {
    if (c == '\\')
      roff += "\\e";
    else if (c == '-')
      roff += "\\-";
    else
      roff += c;
  }
  // Inserted after the escaping, since the loop would otherwise escape the backslash of \& as
  // well. This zero-width mark keeps roff from reading the line as a request.
  if (!roff.empty() && (roff[0] == '.' || roff[0] == '\'')) roff.insert(0, "\\&");
  return roff;
}

// Names must match in full: --frame does not find --frames.
const OptionRule& FindRule(const std::string& name) {
  for (const auto& rule : Rules())
    if (name == rule.name) return rule;
  throw UsageError("unknown option '" + name + "'");
}

// Called after all arguments are read, so the result does not depend on the order in which options
// were given.
void CheckCombination(const Options& options) {
  if (options.verifyLevels &&
      (options.frames || options.replay || options.record || options.screenshot || options.level))
    throw UsageError(
        "--verify-levels flies its own schedules: leave out --frames, --replay, --record, --screenshot and --level");
  // A run without a window needs something that ends it: a frame count, the end of a replay or the
  // end of the level search.
  if (options.headless && !options.frames && !options.replay && !options.verifyLevels)
    throw UsageError("--headless needs --frames N (or --replay FILE, which runs to its end)");
  if (options.headless && options.screenshot)
    throw UsageError("--screenshot needs a window; leave out --headless (SDL_VIDEODRIVER=offscreen needs no display)");
  if (options.screenshot && !options.frames)
    throw UsageError("--screenshot needs --frames N: the picture is taken of frame N");
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) throw UsageError("unexpected argument '" + arg + "'");
    const auto equals = arg.find('=');
    // Without an equals sign the position is npos and substr returns the whole argument. Only the
    // first sign splits, so --prefs=a=b gives the value a=b.
    const OptionRule& rule = FindRule(arg.substr(0, equals));
    std::string value;
    if (!rule.value) {
      if (equals != std::string::npos) throw UsageError(std::string(rule.name) + " takes no value");
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else {
      if (i + 1 >= args.size())
        throw UsageError(std::string(rule.name) + " needs a value: " + rule.name + " " + rule.value);
      // The next argument is taken as it is, even when it starts with a hyphen, which lets
      // --report - work. Advancing i keeps it from being parsed as an option.
      value = args[++i];
    }
    // Options are applied from left to right, so when one is repeated its last value stays.
    rule.apply(options, value);
    // Help and version end the parsing at once: later arguments are not looked at and the
    // combination is not checked. An unknown option before them still throws.
    if (options.help || options.version) return options;
  }
  CheckCombination(options);
  return options;
}

std::string HelpText() {
  std::string text = std::string("Usage: wingline [options]\n") + SUMMARY + "\n" + WITHOUT_OPTIONS + "\n\nOptions:\n";
  for (const auto& rule : Rules()) {
    std::string left = std::string("  ") + rule.name + (rule.value ? std::string(" ") + rule.value : "");
    // Pads the left part so that descriptions start in column 22 and at least two spaces separate
    // them: "  --headless" has 12 characters and gets 10 spaces. A part longer than 20 pushes its
    // description to the right.
    left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
    text += left + rule.description + "\n";
  }
  text += "\nExit status:\n";
  for (const auto& exit : EXIT_STATUSES) text += "  " + std::to_string(exit.status) + "  " + exit.meaning + "\n";
  return text;
}

std::string ManualPage() {
  // Appended piece by piece: g++ 12 misreads operator+ chains of strings as overlapping copies.
  std::string page = ".TH WINGLINE 6 \"\" \"wingline ";
  page += WINGLINE_VERSION;
  page +=
      "\" \"Games\"\n"
      ".SH NAME\n"
      "wingline \\- draw the line of a wing and fly it through the level\n"
      ".SH SYNOPSIS\n"
      ".B wingline\n"
      ".RI [ options ]\n"
      ".SH DESCRIPTION\n";
  // For lines of plain text only. Roff requests are appended to page directly, because the
  // escaping would turn them into visible text.
  const auto line = [&page](std::string_view text) {
    page += RoffText(text);
    page += '\n';
  };
  line(SUMMARY);
  line(WITHOUT_OPTIONS);
  page += ".SH OPTIONS\n";
  for (const auto& rule : Rules()) {
    // The option and its placeholder form the tag of the paragraph, the name in bold and the
    // placeholder in italics; the description follows on a line of its own as the indented body.
    page += ".TP\n.B ";
    page += RoffText(rule.name);
    if (rule.value) {
      page += " \\fI";
      page += RoffText(rule.value);
      page += "\\fR";
    }
    page += '\n';
    line(rule.description);
  }
  page += ".SH EXIT STATUS\n";
  for (const auto& exit : EXIT_STATUSES) {
    page += ".TP\n";
    line(std::to_string(exit.status));
    line(exit.meaning);
  }
  page +=
      ".SH FILES\n"
      ".TP\n"
      ".I ~/.local/share/wingline/prefs.sqlite\n"
      "The preferences store: the level reached, the plane model and the sound switch.\n"
      ".SH ENVIRONMENT\n"
      ".TP\n"
      ".B XDG_DATA_HOME\n"
      "When it is an absolute path, the preferences store is wingline/prefs.sqlite below it.\n"
      ".TP\n"
      ".B SDL_VIDEODRIVER\n"
      "offscreen opens a window that needs no display (for screenshots).\n";
  return page;
}

}  // namespace app
