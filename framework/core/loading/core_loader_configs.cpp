/*
 * Loads the loader configuration, edits its waiter list and binds its contents into a container.
 * OnLoaded checks both lists as the asset arrives, and InstallBindings later binds the asset and
 * then the waiters in list order. The template installers are checked but not installed here;
 * callers get them through TemplateInstallers().
 */
#include "framework/core/loading/core_loader_configs.h"

#include <algorithm>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/types.h"

namespace Vesko::Core::Loading {

std::shared_ptr<CoreLoaderConfigs> CoreLoaderConfigs::Load() {
  return engine::Resources::Load<CoreLoaderConfigs>(RESOURCE_NAME);
}

void CoreLoaderConfigs::AddWaiter(const std::shared_ptr<Waiting::Waiting>& waiting) {
  // Compares pointers, so two separate waiters with equal content both stay listed.
  if (std::find(m_waiters.begin(), m_waiters.end(), waiting) == m_waiters.end()) m_waiters.push_back(waiting);
}

void CoreLoaderConfigs::RemoveWaiter(const std::shared_ptr<Waiting::Waiting>& waiting) {
  const auto it = std::find(m_waiters.begin(), m_waiters.end(), waiting);
  if (it != m_waiters.end()) m_waiters.erase(it);
}

void CoreLoaderConfigs::InstallBindings(di::Container& container) {
  container.Bind<CoreLoaderConfigs>().FromInstance(std::static_pointer_cast<CoreLoaderConfigs>(shared_from_this()));
  for (std::size_t i = 0; i < m_waiters.size(); ++i) {
    const auto& waiter = m_waiters[i];
    // Needed besides the check in OnLoaded because AddWaiter accepts an empty pointer at run time.
    if (!waiter) throw di::BindingError("Waiter " + std::to_string(i) + " of '" + Name() + "' is empty");
    container.Bind<Interfaces::IWaiter>().FromInstance(waiter).AsCached();
    // The container receives a finished object here, so the waiter's own dependencies come through
    // the injection queue.
    container.QueueForInject(waiter);
  }
}

void CoreLoaderConfigs::OnLoaded() {
  for (std::size_t i = 0; i < m_waiters.size(); ++i)
    if (!m_waiters[i]) throw engine::FieldError("m_waiters[" + std::to_string(i) + "]: a waiter asset is required");
  for (std::size_t i = 0; i < m_templateInstallers.size(); ++i)
    if (!m_templateInstallers[i])
      throw engine::FieldError("m_templateInstallers[" + std::to_string(i) + "]: a template installer is required");
}

}  // namespace Vesko::Core::Loading
