/*
 * Ties the project-wide context to the engine's life. Register adds a hook that composes the
 * context before the first scene, and a factory for a system whose only work is to reset the
 * context in its destructor.
 */
#include "framework/core/installers/global_context_startup.h"

#include <memory>

#include "engine/core/engine.h"
#include "framework/core/installers/core_installer.h"
#include "platform/di/project_context.h"

namespace Vesko::Core {

namespace {

// Ends the project-wide context with the engine that composed it.
class ProjectContextLifetime final : public engine::System {
 public:
  ProjectContextLifetime() = default;
  // A copy's destructor would reset the context once more, so copying is ruled out.
  ProjectContextLifetime(const ProjectContextLifetime&) = delete;
  ProjectContextLifetime& operator=(const ProjectContextLifetime&) = delete;
  ~ProjectContextLifetime() override { di::ProjectContext::Reset(); }
};

}  // namespace

void GlobalContextStartup::Register() {
  engine::Engine::AddStartupHook(engine::StartupPhase::BeforeFirstScene, &GlobalContextStartup::BeforeFirstScene);
  engine::Engine::AddSystemFactory([] { return std::make_unique<ProjectContextLifetime>(); });
}

void GlobalContextStartup::BeforeFirstScene() {
  // Subscribing comes first, because Instance composes the context and a hook added afterwards
  // would miss that.
  CoreInstaller::GlobalContextRegistration();
  di::ProjectContext::Instance();
}

}  // namespace Vesko::Core
