#pragma once
// The entry point of the desktop backend's loadable module. The game opens the module
// only to run windowed, so that a headless run maps no window, GL or sound library.
#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/desktop/window_loop.h"

namespace engine::desktop {

// The name the module exports its entry point under, unmangled.
inline constexpr char WINDOW_MODULE_ENTRY[] = "wingline_run_window";
// Runs RunWindowLoop and ends normally whatever happens: nothing thrown crosses back
// into the game through the loader's function pointer.
using WindowModuleEntry = void (*)(Engine& engine, const WindowLoopConfig& config, WindowRunResult& result) noexcept;

}  // namespace engine::desktop

extern "C" void wingline_run_window(engine::Engine& engine, const engine::desktop::WindowLoopConfig& config,
                                    engine::desktop::WindowRunResult& result) noexcept;
