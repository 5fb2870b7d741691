/*
 * Records the SDK calls in a journal and two flags held by a system of the current engine, and
 * writes them to the log. Register comes first, before the engine is made, because the calls that
 * touch this state look it up on the current engine. Initialize must then precede Start, or Start
 * leaves the SDK unstarted.
 */
#include "platform/sdk/attribution_sdk.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "platform/sdk/sdk_state.h"
#include "platform/sdk/secret_text.h"

namespace sdk {

namespace {

class AttributionSdkState final : public engine::System {
 public:
  // Grows by one entry per call, repeated and refused calls included.
  std::vector<std::string> journal;
  bool initialized = false;
  bool started = false;
};

AttributionSdkState& AttributionState() { return detail::CurrentState<AttributionSdkState>("attribution SDK"); }

const char* const ATTRIBUTION_LOG_PREFIX = "[AttributionSdk] ";

}  // namespace

void AttributionSdk::Register() { detail::RegisterState<AttributionSdkState>(); }

void AttributionSdk::SetDebugLogging(bool enabled) {
  AttributionState().journal.push_back(std::string("SetDebugLogging(") + (enabled ? "true" : "false") + ")");
  engine::Log::Info(std::string(ATTRIBUTION_LOG_PREFIX) + "debug logging " + (enabled ? "on" : "off"));
}

void AttributionSdk::Initialize(const std::string& developerKey, const std::string& applicationId,
                                const engine::Ref<engine::Component>& receiver) {
  // May be null: the receiver is optional and then reads "none" in the text below.
  const engine::Component* target = receiver.Get();
  // Built once for both the journal and the log, with the key masked before it reaches either.
  const std::string details = "key " + MaskSecret(developerKey) + ", app id '" + applicationId + "', receiver " +
                              (target ? "'" + target->Owner().Name() + "'" : std::string("none"));
  AttributionSdkState& state = AttributionState();
  state.journal.push_back("Initialize(" + details + ")");
  state.initialized = true;
  engine::Log::Info(std::string(ATTRIBUTION_LOG_PREFIX) + PLUGIN_VERSION + " initialised: " + details);
}

void AttributionSdk::Start() {
  AttributionSdkState& state = AttributionState();
  // Journaled before the check, so a Start made too early still shows up here while started stays
  // false.
  state.journal.push_back("Start()");
  if (!state.initialized) {
    engine::Log::Warning(std::string(ATTRIBUTION_LOG_PREFIX) +
                         "started before it was initialised; nothing is measured");
    return;
  }
  state.started = true;
  engine::Log::Info(std::string(ATTRIBUTION_LOG_PREFIX) + "started");
}

// Returns a copy, which later SDK calls do not change.
std::vector<std::string> AttributionSdk::Journal() { return AttributionState().journal; }

bool AttributionSdk::IsStarted() { return AttributionState().started; }

}  // namespace sdk
