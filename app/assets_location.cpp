#include "app/assets_location.h"

#include <system_error>

#include "app/options.h"
#include "app/running_executable.h"
#include "engine/core/data_file.h"

namespace app {

namespace {

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

std::filesystem::path AssetsDir(const std::optional<std::filesystem::path>& named) {
  std::error_code error;
  if (named) {
    const auto status = std::filesystem::status(*named, error);
    if (status.type() == std::filesystem::file_type::not_found)
      throw UsageError("--assets: " + named->string() + ": no such folder");
    if (!std::filesystem::is_directory(status)) throw UsageError("--assets: " + named->string() + " is not a folder");
    return *named;
  }
  const std::filesystem::path executable = RunningExecutable();
  // Relative to the executable's folder, unless the build names an absolute place (the
  // page's packaged file system); nowhere when the executable cannot be found.
  const std::filesystem::path installed = (executable.parent_path() / WINGLINE_INSTALLED_ASSETS).lexically_normal();
  const bool located = !executable.empty() || installed.is_absolute();
  if (located && std::filesystem::is_directory(installed, error)) return installed;
  // Only the executable of this build tree reads the source tree: a copy installed
  // elsewhere never depends on the machine it was built on.
  if (SameFile(executable, WINGLINE_BUILD_EXECUTABLE)) return WINGLINE_ASSETS_DIR;
  throw engine::DataError(installed.string() +
                          ": the game's assets folder is missing (reinstall the game, or name one with --assets DIR)");
}

}  // namespace app
