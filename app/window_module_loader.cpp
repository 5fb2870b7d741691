#include "app/window_module_loader.h"

#include <dlfcn.h>

#include <string>

#include "app/running_executable.h"

namespace app {

namespace {

// The loader's last error as the module's; without the file's name when the reason
// starts with it, since the message names the file already.
WindowModuleError CannotOpen(const std::filesystem::path& file) {
  const char* error = dlerror();
  std::string reason = error ? error : "unknown reason";
  const std::string prefix = file.string() + ": ";
  if (reason.starts_with(prefix)) reason.erase(0, prefix.size());
  return WindowModuleError("cannot open the window module " + file.string() + ": " + reason);
}

}  // namespace

std::filesystem::path WindowModuleFile() {
  const std::filesystem::path executable = RunningExecutable();
  if (executable.empty())
    throw WindowModuleError("cannot find the window module: /proc/self/exe does not name the running executable");
  return (executable.parent_path() / WINGLINE_WINDOW_MODULE).lexically_normal();
}

engine::desktop::WindowModuleEntry OpenWindowModule(const std::filesystem::path& file) {
  // Every symbol is bound now, so that a module built against another engine fails
  // here with the missing name rather than in the middle of a frame.
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) throw CannotOpen(file);
  void* entry = dlsym(module, engine::desktop::WINDOW_MODULE_ENTRY);
  if (!entry) throw CannotOpen(file);
  return reinterpret_cast<engine::desktop::WindowModuleEntry>(entry);
}

}  // namespace app
