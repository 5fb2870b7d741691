#pragma once
// The game's registrations: the components its scenes and templates name, the record
// behind the run report and the cheat panel's start-up hook.
namespace game {

// Call once per process, after platform::Register and before the first engine.
void Register();

}  // namespace game
