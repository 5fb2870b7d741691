/*
 * Builds the project-wide container on first demand and tears it down again. Instance stores a new
 * context and runs Build, which makes the object and the container, calls the pre-install handlers
 * and ends in Install. Install passes each installer through Run and closes with FinishInstalling.
 * The context and the handler list are separate statics, so a handler can subscribe before a
 * context exists, and must do so before a build starts to take part in it.
 */
#include "platform/di/project_context.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace di {

namespace {

std::unique_ptr<ProjectContext>& Current() {
  static std::unique_ptr<ProjectContext> current;
  return current;
}

struct Handlers {
  std::vector<std::pair<ProjectContext::HandlerId, ProjectContext::PreInstallHandler>> list;
  ProjectContext::HandlerId nextId = 1;
};

Handlers& PreInstallHandlers() {
  static Handlers handlers;
  return handlers;
}

engine::Ref<engine::SceneObject> MakeContextObject() {
  engine::Engine& current = engine::Engine::Current();
  engine::World& world = current.GetWorld();
  const auto templateFile =
      current.Assets().Root() / "templates" / (std::string(ProjectContext::OBJECT_NAME) + ".json");
  engine::Ref<engine::SceneObject> object;
  if (engine::DataFileExists(templateFile)) {
    object = world.Instantiate(*current.Assets().Template(ProjectContext::OBJECT_NAME));
    object->SetName(ProjectContext::OBJECT_NAME);
  } else {
    object = world.CreateObject(ProjectContext::OBJECT_NAME);
  }
  world.SurviveSceneLoads(*object);
  return object;
}

}  // namespace

ProjectContext& ProjectContext::Instance() {
  auto& current = Current();
  if (current) return *current;
  // Stored before Build runs, so a handler or installer that calls Instance() meanwhile gets this
  // same, partly built context instead of starting a second build.
  current.reset(new ProjectContext());
  try {
    current->Build();
  } catch (...) {
    current.reset();
    throw;
  }
  return *current;
}

bool ProjectContext::HasInstance() { return Current() != nullptr; }

ProjectContext::HandlerId ProjectContext::SubscribePreInstall(PreInstallHandler handler) {
  Handlers& handlers = PreInstallHandlers();
  const HandlerId id = handlers.nextId++;
  handlers.list.emplace_back(id, std::move(handler));
  return id;
}

void ProjectContext::UnsubscribePreInstall(HandlerId id) {
  auto& list = PreInstallHandlers().list;
  list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& entry) { return entry.first == id; }),
             list.end());
}

void ProjectContext::Reset() {
  Current().reset();
  // The id counter is not reset, so an id from before cannot remove a handler subscribed later.
  PreInstallHandlers().list.clear();
}

ProjectContext::~ProjectContext() {
  // The container goes first, while the context's object still exists for the shutdown hooks. Both
  // members are checked because a failed Build may leave either one unset.
  if (container_) container_->Dispose();
  if (engine::Engine::HasCurrent() && object_) engine::World::Get().DestroyImmediate(*object_);
}

void ProjectContext::Build() {
  object_ = MakeContextObject();
  container_ = std::make_unique<Container>();
  container_->SetTemplateParent(object_);
  // A copy, so that a handler may subscribe or unsubscribe others.
  const auto handlers = PreInstallHandlers().list;
  for (const auto& [id, handler] : handlers) handler(*this);
  Install();
}

void ProjectContext::Install() {
  // Copying comes before the first Run, so an empty template entry throws before any installer has
  // bound anything.
  const auto copied = CopyTemplateInstallers();
  for (std::size_t i = 0; i < normal_.size(); ++i) {
    if (!normal_[i]) throw BindingError("Normal installer " + std::to_string(i) + " of the project context is empty");
    Run(*normal_[i]);
  }
  for (std::size_t i = 0; i < assets_.size(); ++i) {
    if (!assets_[i]) throw BindingError("Asset installer " + std::to_string(i) + " of the project context is empty");
    Run(*assets_[i]);
  }
  for (const auto& installer : object_->GetComponents<ComponentInstaller>()) Run(*installer);
  for (const auto& installer : copied) Run(*installer);
  container_->FinishInstalling();
  // Still false while the start-up hooks run, and after a failed install.
  installed_ = true;
}

std::vector<std::shared_ptr<ComponentInstaller>> ProjectContext::CopyTemplateInstallers() {
  std::vector<std::shared_ptr<ComponentInstaller>> copied;
  for (std::size_t i = 0; i < templates_.size(); ++i) {
    const ComponentInstaller* installer = templates_[i].Get();
    if (!installer) throw BindingError("Template installer " + std::to_string(i) + " of the project context is empty");
    // The installer on the copy is the one at the same place among the object's installers.
    const engine::SceneObject& original = installer->Owner();
    const auto originals = original.GetComponents<ComponentInstaller>();
    // For an object with installers A and B, a list entry naming B gives position 1, and at(1)
    // picks B's counterpart on the copy. A copy with too few installers makes at() throw.
    const auto position =
        static_cast<std::size_t>(std::find(originals.begin(), originals.end(), installer) - originals.begin());
    const auto copy = engine::World::Get().Instantiate(original, &object_->GetTransform());
    copied.push_back(copy->GetComponents<ComponentInstaller>().at(position).Lock());
  }
  return copied;
}

void ProjectContext::Run(Installer& installer) {
  // Injection comes first, so the binding step can use the injected members; they can draw on what
  // earlier installers bound.
  container_->Inject(installer);
  installer.InstallBindings(*container_);
}

}  // namespace di
