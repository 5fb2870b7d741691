#pragma once
// The framework's registrations: its components, assets and injectable classes, the
// composition hook before the first scene and the subsystems every engine carries.
namespace Vesko {

// Call once per process, after platform::Register and before the first engine.
void Register();

}  // namespace Vesko
