#pragma once
// Stand-in for the attribution SDK on this machine, which has none: it takes the calls
// the start-up makes, keeps a journal of them for tests, and logs them; it sends
// nothing anywhere. Developer keys appear masked (secret_text.h). Its state belongs
// to the current engine, so every engine starts with a fresh SDK.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sdk {

class AttributionSdk {
 public:
  static constexpr const char* PLUGIN_VERSION = "1.0.0-standin";

  // Gives every engine made from now on an SDK in its first state.
  static void Register();

  // Switches the SDK's own debug logging.
  static void SetDebugLogging(bool enabled);
  // Initialises the SDK with the developer key, the application id and the object
  // that would receive the SDK's callbacks (it gets none from the stand-in).
  static void Initialize(const std::string& developerKey, const std::string& applicationId,
                         const engine::Ref<engine::Component>& receiver);
  static void Start();
  static std::string PluginVersion() { return PLUGIN_VERSION; }

  // The calls made on the current engine, in order, for instance
  // "SetDebugLogging(true)", "Initialize(key ********cdef, app id 'com.example', receiver 'AppsFlyerManager')",
  // "Start()".
  static std::vector<std::string> Journal();
  static bool IsStarted();
};

}  // namespace sdk
