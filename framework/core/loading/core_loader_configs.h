#pragma once
// The loader configuration: one resource asset named "CoreLoaderConfigs" listing the
// start-up waiters and the template installers that the project-wide context
// installs. As an asset installer (order -100, so before every installer without an
// order) it binds itself and each waiter.
//
//   assets/resources/CoreLoaderConfigs.json:
//   {"type": "CoreLoaderConfigs",
//    "fields": {"m_waiters": [], "m_templateInstallers": ["template:FacebookInstaller"]}}
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "framework/core/installers/iorder.h"
#include "framework/core/waiting/waiting.h"
#include "platform/di/installer.h"

namespace Vesko::Core::Loading {

class CoreLoaderConfigs final : public di::AssetInstaller, public Interfaces::IOrder {
 public:
  static constexpr const char* RESOURCE_NAME = "CoreLoaderConfigs";
  static constexpr std::int32_t ORDER = -100;

  static void DescribeFields(engine::FieldBuilder<CoreLoaderConfigs>& f) {
    f.Add("m_waiters", &CoreLoaderConfigs::m_waiters)
        .Add("m_templateInstallers", &CoreLoaderConfigs::m_templateInstallers);
  }

  // The resource asset "CoreLoaderConfigs", or none when there is no such asset.
  static std::shared_ptr<CoreLoaderConfigs> Load();

  std::int32_t Order() const override { return ORDER; }
  const std::vector<engine::Ref<di::ComponentInstaller>>& TemplateInstallers() const { return m_templateInstallers; }
  const std::vector<std::shared_ptr<Waiting::Waiting>>& Waiters() const { return m_waiters; }

  // Appends waiting unless it is listed already.
  void AddWaiter(const std::shared_ptr<Waiting::Waiting>& waiting);
  // Removes waiting if it is listed.
  void RemoveWaiter(const std::shared_ptr<Waiting::Waiting>& waiting);

  // Binds this asset, then each waiter as an IWaiter (cached, queued for injection).
  void InstallBindings(di::Container& container) override;
  // Rejects empty entries in the asset's lists.
  void OnLoaded() override;

 private:
  std::vector<std::shared_ptr<Waiting::Waiting>> m_waiters;
  std::vector<engine::Ref<di::ComponentInstaller>> m_templateInstallers;
};

}  // namespace Vesko::Core::Loading
