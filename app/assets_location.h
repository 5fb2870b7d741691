#pragma once
// Where the game reads its assets when --assets names no folder: the installed copy
// beside the executable, else the source tree the build came from.
#include <filesystem>

namespace app {

// WINGLINE_INSTALLED_ASSETS below the running executable's folder when that folder
// exists (an installed game), else WINGLINE_ASSETS_DIR (a development build).
std::filesystem::path DefaultAssetsDir();

}  // namespace app
