#include "app/assets_location.h"

#include <system_error>

namespace app {

namespace {

// Empty when the running executable cannot be named (no /proc).
std::filesystem::path RunningExecutable() {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : executable;
}

}  // namespace

std::filesystem::path DefaultAssetsDir() {
  const std::filesystem::path executable = RunningExecutable();
  if (!executable.empty()) {
    const std::filesystem::path installed = (executable.parent_path() / WINGLINE_INSTALLED_ASSETS).lexically_normal();
    std::error_code error;
    if (std::filesystem::is_directory(installed, error)) return installed;
  }
  return WINGLINE_ASSETS_DIR;
}

}  // namespace app
