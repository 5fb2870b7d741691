#pragma once
// Where the game keeps the desktop backend's module and how it opens it. Only a
// windowed run opens the module; a headless one never loads it or what it links.
#include <filesystem>
#include <stdexcept>

#include "engine/desktop/window_module.h"

namespace app {

// The module cannot be found or opened, or lacks its entry point; the message names
// the file and the loader's reason.
class WindowModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// WINGLINE_WINDOW_MODULE below the running executable's folder, where both the build
// tree and an installed tree keep it. Throws WindowModuleError when the executable
// cannot be named.
std::filesystem::path WindowModuleFile();

// Opens the module and finds its entry point; the module stays loaded until the
// process ends. file must be absolute, so that the loader searches no library path and
// no working folder. Throws WindowModuleError.
engine::desktop::WindowModuleEntry OpenWindowModule(const std::filesystem::path& file);

}  // namespace app
