// wingline: the game executable. Parses the command line, registers every layer, runs
// the game (RunApp: boot, then frames, each one Engine::Frame) and maps every failure
// to a message and an exit status: 2 for outside input that cannot be used, 1 for the
// rest; a run that played to its end returns its own status (app_run.h).
#include <iostream>
#include <string>
#include <vector>

#include "app/app_run.h"
#include "app/entry_point.h"
#include "app/level_verifier.h"
#include "app/options.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
  try {
    const app::Options options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << app::HelpText();
      return 0;
    }
    if (options.version) {
      std::cout << "wingline " << WINGLINE_VERSION << "\n";
      return 0;
    }
    engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    app::RegisterLayers();
    if (options.verifyLevels) return app::VerifyLevels(options);
    return app::RunApp(options);
  } catch (...) {
    return app::ReportFailure(std::current_exception());
  }
}
