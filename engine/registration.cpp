#include "engine/registration.h"

#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/journal.h"
#include "engine/core/types.h"
#include "engine/debug/debug_options.h"
#include "engine/physics/axial_collider.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/camera_rig.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_registry.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/landscape_layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

void RegisterComponents() {
  RegisterComponent<UIRect>("UIRect");
  RegisterComponent<LandscapeLayout>("LandscapeLayout");
  RegisterComponent<Canvas>("Canvas");
  RegisterComponent<Image>("Image");
  RegisterComponent<Text>("Text");
  RegisterComponent<Button>("Button");
  RegisterComponent<BoxCollider>("BoxCollider");
  RegisterComponent<SphereCollider>("SphereCollider");
  RegisterComponent<CapsuleCollider>("CapsuleCollider");
  RegisterComponent<CylinderCollider>("CylinderCollider");
  RegisterComponent<Rigidbody>("Rigidbody");
  RegisterComponent<Camera>("Camera");
  RegisterComponent<CameraRig>("CameraRig");
  RegisterComponent<MeshFilter>("MeshFilter");
  RegisterComponent<MeshRenderer>("MeshRenderer");
  RegisterComponent<ParticleBurst>("ParticleBurst");
  RegisterComponent<BlobShadow>("BlobShadow");
  RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  RegisterComponent<LineRenderer>("LineRenderer");
  RegisterComponent<Animator>("Animator");
}

void RegisterAssets() {
  // Material is registered by name alone here, while Mesh also gets a loader below.
  RegisterAsset<Material>("Material");
  RegisterAsset<Mesh>("Mesh");
  // Meshes are the procedural built-ins ("cube", ...), never resource files.
  AssetDatabase::AddLoader(typeid(Mesh), [](AssetDatabase&, const std::string& name) -> std::shared_ptr<Asset> {
    // The name is all the loader needs, so the database parameter stays unnamed and unused.
    return PrimitiveMeshes::Create(name);
  });
}

// The subsystems every engine makes for itself, after its UI, physics and animators,
// in the order each frame phase runs them (the layers above add theirs after these;
// they end in the reverse order):
//   before the frame     -
//   fixed step           -
//   after update         -
//   mixing sound         AudioSystem: mixes the frame's samples for its sinks
//   scene unloading      AudioSystem: fades its loops out
// The render registry, debug options and journal take no phase: they hold what the
// frame's components add to them.
void RegisterSystems() {
  Engine::AddSystemFactory([] { return std::make_unique<RenderRegistry>(); });
  Engine::AddSystemFactory([] { return std::make_unique<DebugOptions>(); });
  Journal::Register();
  AudioSystem::Register();
}

}  // namespace

void RegisterCore() {
  RegisterComponents();
  RegisterAssets();
  RegisterSystems();
}

}  // namespace engine
