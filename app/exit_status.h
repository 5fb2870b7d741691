#pragma once
// The exit statuses of the wingline executable, with the line --help and the manual
// page give each.
#include <array>

namespace app {

constexpr int EXIT_UNEXPECTED = 1;
// Outside input that cannot be used: an option, a file, the environment (no display).
constexpr int EXIT_BAD_INPUT = 2;
// The run played to its end, but a change of the preferences could not be saved (the
// run report's "saveError" says why).
constexpr int EXIT_NOT_SAVED = 3;
// --verify-levels searched, and at least one level was not shown winnable.
constexpr int EXIT_NOT_WINNABLE = 4;

struct ExitStatus {
  int status;
  const char* meaning;
};

inline constexpr std::array<ExitStatus, 5> EXIT_STATUSES = {{
    {0, "the run ended as asked"},
    {EXIT_UNEXPECTED, "an unexpected error, or the window or its module cannot be opened"},
    {EXIT_BAD_INPUT, "outside input that cannot be used: an option, a file, no display for a window"},
    {EXIT_NOT_SAVED, "the run played to its end but its progress could not be saved"},
    {EXIT_NOT_WINNABLE, "--verify-levels: a level cannot be won"},
}};

}  // namespace app
