#pragma once
// The file of the running executable, from which the game finds what it installed
// beside itself.
#include <filesystem>

namespace app {

// The executable's absolute path without symbolic links, read from /proc/self/exe;
// empty when it cannot be read.
std::filesystem::path RunningExecutable();

}  // namespace app
