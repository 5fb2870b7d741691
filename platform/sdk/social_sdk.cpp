#include "platform/sdk/social_sdk.h"

#include <utility>

#include "engine/core/log.h"
#include "platform/rx/scheduler.h"
#include "platform/sdk/sdk_state.h"

namespace sdk {

namespace {

class SocialSdkState final : public engine::System {
 public:
  std::vector<std::string> journal;
  SocialSdk::Behaviour behaviour;
  std::vector<SocialSdk::HideAppCallback> hideCallbacks;
  bool initialized = false;
  int activations = 0;
};

const bool STATE_REGISTERED = detail::RegisterState<SocialSdkState>();

SocialSdkState& State() { return detail::CurrentState<SocialSdkState>("social SDK"); }

const char* const LOG_PREFIX = "[SocialSdk] ";

const char* Text(bool value) { return value ? "true" : "false"; }

}  // namespace

bool SocialSdk::IsInitialized() {
  SocialSdkState& state = State();
  // Built in place: g++ 12 misreads a moved-in short string as an overflow.
  state.journal.emplace_back("IsInitialized() -> ").append(Text(state.initialized));
  return state.initialized;
}

void SocialSdk::Initialize(InitCompleteCallback onInitComplete, HideAppCallback onHideApp) {
  SocialSdkState& state = State();
  state.journal.push_back("Initialize()");
  if (onHideApp) state.hideCallbacks.push_back(std::move(onHideApp));
  rx::Scheduler::MainThread().Schedule(state.behaviour.answerDelaySeconds,
                                       [onInitComplete = std::move(onInitComplete)] {
                                         SocialSdkState& answering = State();
                                         answering.initialized = answering.behaviour.initSucceeds;
                                         answering.journal.push_back(std::string("InitComplete(initialized: ") +
                                                                     Text(answering.initialized) + ")");
                                         engine::Log::Info(std::string(LOG_PREFIX) + SDK_VERSION +
                                                           (answering.initialized ? " initialised"
                                                                                  : " failed to initialise"));
                                         if (onInitComplete) onInitComplete();
                                       });
}

void SocialSdk::ActivateApp() {
  SocialSdkState& state = State();
  state.journal.push_back("ActivateApp()");
  if (!state.initialized) {
    engine::Log::Warning(std::string(LOG_PREFIX) + "app activation reported before initialisation; ignored");
    return;
  }
  ++state.activations;
  engine::Log::Info(std::string(LOG_PREFIX) + "app activation reported");
}

void SocialSdk::SetBehaviour(Behaviour behaviour) { State().behaviour = behaviour; }

void SocialSdk::MarkInitialized() { State().initialized = true; }

void SocialSdk::SetAppShown(bool isAppShown) {
  SocialSdkState& state = State();
  state.journal.push_back(std::string("HideApp(") + Text(isAppShown) + ")");
  // A copy: a callback may initialise again and add one.
  const auto callbacks = state.hideCallbacks;
  for (const auto& callback : callbacks) callback(isAppShown);
}

std::vector<std::string> SocialSdk::Journal() { return State().journal; }

int SocialSdk::ActivationCount() { return State().activations; }

}  // namespace sdk
