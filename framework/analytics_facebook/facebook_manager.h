#pragma once
// Initialises the social SDK once per run and reports the app's activation to it:
// made by FacebookInstaller from its template object when the container starts, it
// lives across scenes as a root singleton and asks for initialisation in its first
// frame. IsInitialized and IsAppShown follow the SDK's answers.
#include "framework/core/installers/root_singleton_manager.h"
#include "platform/rx/reactive_property.h"

namespace Vesko::Analytics::Facebook {

class FacebookManager : public Core::Utils::RootSingletonManager<FacebookManager> {
 public:
  static constexpr const char* INIT_FAILED_WARNING = "Failed to Initialize the Facebook SDK";

  // True once the SDK reported a successful initialisation to this manager.
  const rx::ReadOnlyReactiveProperty<bool>& IsInitialized() const { return m_isInitialized; }
  // The SDK's last hide/show report; true until it first hides the app.
  const rx::ReadOnlyReactiveProperty<bool>& IsAppShown() const { return m_isAppShown; }

 protected:
  void OnStart() override;

 private:
  void TryInit();
  // The SDK's init-complete callback.
  void InitCallback();
  // The SDK's hide/show callback.
  void OnHideApp(bool isAppShown);

  bool m_underInitialization = false;
  rx::ReactiveProperty<bool> m_isInitialized{false};
  rx::ReactiveProperty<bool> m_isAppShown{true};
};

}  // namespace Vesko::Analytics::Facebook
