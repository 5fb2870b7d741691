#pragma once
// Stand-in for the social SDK on this machine, which has none: initialisation answers
// later, on the main thread (the engine's main-thread scheduler), with the outcome the
// stand-in is told to give (success by default); it keeps a journal of the calls and
// answers for tests and logs them. Its state belongs to the current engine.
#include <functional>
#include <string>
#include <vector>

namespace sdk {

class SocialSdk {
 public:
  static constexpr const char* SDK_VERSION = "1.0.0-standin";

  // Gives every engine made from now on an SDK in its first state.
  static void Register();

  using InitCompleteCallback = std::function<void()>;
  // isAppShown: false when the SDK hides the app (its own screens), true when it shows it again.
  using HideAppCallback = std::function<void(bool isAppShown)>;

  // What the stand-in answers; tests and trials change it before the start-up.
  struct Behaviour {
    bool initSucceeds = true;
    // From the Initialize call to the answer, in real seconds; 0 answers at the next pump.
    double answerDelaySeconds = 0.0;
  };

  static bool IsInitialized();
  // Answers once, later on the main thread: the SDK is then initialised or not (per
  // Behaviour), and onInitComplete runs. onHideApp runs at every hide or show.
  static void Initialize(InitCompleteCallback onInitComplete, HideAppCallback onHideApp);
  // Reports that the app was activated.
  static void ActivateApp();
  static std::string SdkVersion() { return SDK_VERSION; }

  static void SetBehaviour(Behaviour behaviour);
  // As if something had initialised the SDK before anyone asked.
  static void MarkInitialized();
  // The SDK hides (false) or shows (true) the app: the hide callbacks run now.
  static void SetAppShown(bool isAppShown);

  // Calls and answers on the current engine, in order: "IsInitialized() -> false",
  // "Initialize()", "InitComplete(initialized: true)", "ActivateApp()", "HideApp(false)".
  static std::vector<std::string> Journal();
  static int ActivationCount();
};

}  // namespace sdk
