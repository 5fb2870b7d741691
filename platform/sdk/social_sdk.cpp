/*
 * Answers the social SDK's calls from a state object that the current engine owns and that is
 * looked up anew on each call, so Register has to run before that engine is made. Initialize only
 * queues the answer; the scheduled step sets the initialized flag, and ActivateApp counts nothing
 * until the flag is set. The journal records calls and answers in the order they happen.
 */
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

SocialSdkState& SocialState() { return detail::CurrentState<SocialSdkState>("social SDK"); }

const char* const SOCIAL_LOG_PREFIX = "[SocialSdk] ";

const char* BoolText(bool value) { return value ? "true" : "false"; }

}  // namespace

void SocialSdk::Register() { detail::RegisterState<SocialSdkState>(); }

bool SocialSdk::IsInitialized() {
  SocialSdkState& state = SocialState();
  // Built in place: g++ 12 misreads a moved-in short string as an overflow.
  state.journal.emplace_back("IsInitialized() -> ").append(BoolText(state.initialized));
  return state.initialized;
}

void SocialSdk::Initialize(InitCompleteCallback onInitComplete, HideAppCallback onHideApp) {
  SocialSdkState& state = SocialState();
  state.journal.push_back("Initialize()");
  // Callbacks pile up: a second Initialize adds its own beside the first. An empty one is left out
  // because SetAppShown calls each without checking it.
  if (onHideApp) state.hideCallbacks.push_back(std::move(onHideApp));
  rx::Scheduler::MainThread().Schedule(
      state.behaviour.answerDelaySeconds, [onInitComplete = std::move(onInitComplete)] {
        // Looked up when the answer runs rather than captured, so no reference to an earlier
        // engine's state is kept. The outcome is read now too: a SetBehaviour made after
        // Initialize still changes it, but not the delay.
        SocialSdkState& answering = SocialState();
        answering.initialized = answering.behaviour.initSucceeds;
        answering.journal.push_back(std::string("InitComplete(initialized: ") + BoolText(answering.initialized) + ")");
        engine::Log::Info(std::string(SOCIAL_LOG_PREFIX) + SDK_VERSION +
                          (answering.initialized ? " initialised" : " failed to initialise"));
        // Runs last, so the callback already sees the new flag and may call ActivateApp at once.
        if (onInitComplete) onInitComplete();
      });
}

void SocialSdk::ActivateApp() {
  SocialSdkState& state = SocialState();
  state.journal.push_back("ActivateApp()");
  // An early call stays in the journal but does not raise the activation count.
  if (!state.initialized) {
    engine::Log::Warning(std::string(SOCIAL_LOG_PREFIX) + "app activation reported before initialisation; ignored");
    return;
  }
  ++state.activations;
  engine::Log::Info(std::string(SOCIAL_LOG_PREFIX) + "app activation reported");
}

void SocialSdk::SetBehaviour(Behaviour behaviour) { SocialState().behaviour = behaviour; }

// Sets the flag with no journal entry and no callback; a later Initialize that fails sets it back
// to false.
void SocialSdk::MarkInitialized() { SocialState().initialized = true; }

void SocialSdk::SetAppShown(bool isAppShown) {
  SocialSdkState& state = SocialState();
  state.journal.push_back(std::string("HideApp(") + BoolText(isAppShown) + ")");
  // A copy: a callback may initialise again and add one.
  const auto callbacks = state.hideCallbacks;
  for (const auto& callback : callbacks) callback(isAppShown);
}

std::vector<std::string> SocialSdk::Journal() { return SocialState().journal; }

int SocialSdk::ActivationCount() { return SocialState().activations; }

}  // namespace sdk
