/*
 * Tests for the installed assets folder relative to the executable and falls back to a path fixed
 * at build time.
 */
#include "app/assets_location.h"

#include <system_error>

#include "app/running_executable.h"

namespace app {

std::filesystem::path DefaultAssetsDir() {
  const std::filesystem::path executable = RunningExecutable();
  if (!executable.empty()) {
    const std::filesystem::path installed = (executable.parent_path() / WINGLINE_INSTALLED_ASSETS).lexically_normal();
    // With an error_code, a failed lookup counts as false instead of throwing.
    std::error_code error;
    if (std::filesystem::is_directory(installed, error)) return installed;
  }
  return WINGLINE_ASSETS_DIR;
}

}  // namespace app
