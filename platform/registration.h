#pragma once
// The platform libraries' registrations: the subsystems every engine carries for them.
namespace platform {

// Call once per process, after engine::RegisterCore and before the first engine.
void Register();

}  // namespace platform
