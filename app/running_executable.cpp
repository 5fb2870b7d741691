/*
 * Resolves the link through the error_code overload, so failure gives an empty path, not an
 * exception.
 */
#include "app/running_executable.h"

#include <system_error>

namespace app {

std::filesystem::path RunningExecutable() {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : executable;
}

}  // namespace app
