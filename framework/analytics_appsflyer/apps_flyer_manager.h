#pragma once
// Starts the attribution SDK once per run: made by AppsflyerInstaller from its
// template object when the container starts, it lives across scenes as a root
// singleton and, in its first frame, initialises the SDK with the running platform's
// developer key and application id and starts it.
#include <memory>

#include "engine/core/fields.h"
#include "framework/analytics_appsflyer/apps_flyer_config.h"
#include "framework/core/installers/root_singleton_manager.h"

namespace Vesko::Analytics::Appsflyer {

class AppsFlyerManager : public Core::Utils::RootSingletonManager<AppsFlyerManager> {
 public:
  static void DescribeFields(engine::FieldBuilder<AppsFlyerManager>& f) { f.Add("Config", &AppsFlyerManager::Config); }

  // Set on the template object; the SDK cannot start without it.
  std::shared_ptr<Configs::AppsFlyerConfig> Config;

 protected:
  void OnStart() override;
};

}  // namespace Vesko::Analytics::Appsflyer
