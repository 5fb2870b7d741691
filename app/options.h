#pragma once
// The command line of the wingline executable, parsed and checked in one place.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/input.h"

namespace app {

// A command line that cannot be used; the message says which option and why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Limits that options and replay files share: a screen side in pixels, a frame number.
constexpr int MAX_SCREEN_SIDE = 16384;
constexpr long MAX_FRAME = std::numeric_limits<int>::max();

// A replay run without --frames goes on for this long after the replay's last entry,
// so that the flight its last stroke set reaches its end (the longest level flies for
// about 32 s after its first stroke).
constexpr long REPLAY_TAIL_SECONDS = 40;

struct ScreenSize {
  int width = 0;
  int height = 0;
  bool operator==(const ScreenSize&) const = default;
};
inline constexpr ScreenSize DEFAULT_SCREEN{engine::DEFAULT_SCREEN_WIDTH, engine::DEFAULT_SCREEN_HEIGHT};

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<long> frames;
  std::optional<std::filesystem::path> replay;
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> prefs;
  std::optional<std::string> report;  // "-" is standard output
  std::optional<ScreenSize> screen;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::uint32_t> seed;
  std::optional<int> level;  // stored as the level to play before the first scene
  std::optional<std::filesystem::path> assets;
  std::optional<std::filesystem::path> audioOut;
  bool verifyLevels = false;
  bool verbose = false;
};

// Parses the arguments after the program name. "--name value" and "--name=value" both
// work; a later value replaces an earlier one. --help and --version end parsing.
// Throws UsageError.
Options ParseOptions(const std::vector<std::string>& args);

// The --help text: every option with a line of description, and the exit statuses.
std::string HelpText();
// The same as a manual page, wingline(6), in roff.
std::string ManualPage();

}  // namespace app
