#pragma once
// The project-wide context: the one container of the whole run, composed once, before
// the first scene that needs it, from three ordered installer lists ("normal" code
// installers, "asset" installers, "template" installers) and the component installers
// on the context's own object.
//
// Building makes the context's object ("ProjectContext": a copy of the template of that
// name when the assets hold one, else an empty object; it survives scene loads) and its
// container, then calls the pre-install handlers, which may replace the lists. Then it
// installs: it copies each template installer's object under its own (in list order)
// and takes the installer from the copy; it injects and runs the normal installers, the
// asset installers, the component installers on its own object and the copied template
// installers, in that order; and it finishes installing (non-lazy instances, start-up
// hooks). Changing the lists afterwards has no effect.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "platform/di/container.h"
#include "platform/di/installer.h"

namespace di {

class ProjectContext {
 public:
  using PreInstallHandler = std::function<void(ProjectContext&)>;
  using HandlerId = std::uint64_t;
  static constexpr const char* OBJECT_NAME = "ProjectContext";

  // The context, built on the first call. If building fails the error reaches the
  // caller and the next call builds afresh.
  static ProjectContext& Instance();
  static bool HasInstance();
  // Handlers run in subscription order, after the container exists and before
  // anything is installed.
  static HandlerId SubscribePreInstall(PreInstallHandler handler);
  static void UnsubscribePreInstall(HandlerId id);
  // Ends the context (shutdown hooks, then its object) and drops every handler, so the
  // next Instance() starts over; for tests and for the end of a run.
  static void Reset();

  ~ProjectContext();
  ProjectContext(const ProjectContext&) = delete;
  ProjectContext& operator=(const ProjectContext&) = delete;

  Container& GetContainer() { return *container_; }
  engine::Ref<engine::SceneObject> Object() const { return object_; }
  bool IsInstalled() const { return installed_; }

  const std::vector<std::shared_ptr<Installer>>& NormalInstallers() const { return normal_; }
  void SetNormalInstallers(std::vector<std::shared_ptr<Installer>> installers) { normal_ = std::move(installers); }
  const std::vector<std::shared_ptr<AssetInstaller>>& AssetInstallers() const { return assets_; }
  void SetAssetInstallers(std::vector<std::shared_ptr<AssetInstaller>> installers) { assets_ = std::move(installers); }
  // Installer components on template objects; the context installs copies of them.
  const std::vector<engine::Ref<ComponentInstaller>>& TemplateInstallers() const { return templates_; }
  void SetTemplateInstallers(std::vector<engine::Ref<ComponentInstaller>> installers) {
    templates_ = std::move(installers);
  }

 private:
  ProjectContext() = default;
  void Build();
  void Install();
  std::vector<std::shared_ptr<ComponentInstaller>> CopyTemplateInstallers();
  void Run(Installer& installer);

  engine::Ref<engine::SceneObject> object_;
  std::unique_ptr<Container> container_;
  std::vector<std::shared_ptr<Installer>> normal_;
  std::vector<std::shared_ptr<AssetInstaller>> assets_;
  std::vector<engine::Ref<ComponentInstaller>> templates_;
  bool installed_ = false;
};

}  // namespace di
