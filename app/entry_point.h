#pragma once
// What the game's two entry points (main.cpp natively, web_main.cpp in the browser)
// share: the layers registered in order, and every failure mapped to a message and an
// exit status.
#include <exception>

namespace app {

// What data files may name, the start-up hooks and the subsystems every engine
// carries, lowest layer first: each layer may rely on those below it, and every frame
// phase runs the layers' subsystems in this order (each layer's registration.cpp lists
// its own in order).
void RegisterLayers();

// Writes what error says to standard error after "wingline: " and returns the exit
// status: 2 for outside input that cannot be used (options, replay, report, scene or
// asset data, the store, the sound file), 1 for anything else.
int ReportFailure(std::exception_ptr error);

}  // namespace app
