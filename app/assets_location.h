#pragma once
// Where the game reads its assets: the folder --assets names, else the installed copy
// beside the executable, else, for the build tree's own executable only, the source
// tree the build came from.
#include <filesystem>
#include <optional>

namespace app {

// The assets folder of a run. The folder --assets names must be one (UsageError
// otherwise). Without it: WINGLINE_INSTALLED_ASSETS below the running executable's
// folder (or where it says, when absolute) when that folder exists, else WINGLINE_ASSETS_DIR when the running
// executable is the one this build made; anything else is an installed game that lost its assets (engine::DataError
// naming the folder looked for).
std::filesystem::path AssetsDir(const std::optional<std::filesystem::path>& named);

}  // namespace app
