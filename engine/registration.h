#pragma once
// The engine's registrations: the component and asset classes that data files name,
// the mesh loader and the services every engine carries.
namespace engine {

// Call once per process, before the first engine and before the layers above register.
void RegisterCore();

}  // namespace engine
