// wingline: the game executable. Parses the command line, registers every layer, runs
// the game (RunApp: boot, then frames, each one Engine::Frame) and maps every failure
// to a message and an exit status: 2 for outside input that cannot be used, 1 for the
// rest; a run that played to its end returns its own status (app_run.h).
#include <iostream>
#include <string>
#include <vector>

#include "app/app_run.h"
#include "app/level_verifier.h"
#include "app/options.h"
#include "app/replay_file.h"
#include "app/run_report.h"
#include "engine/audio/wav_file_sink.h"
#include "engine/core/assets.h"
#include "engine/core/prefs.h"
#include "engine/registration.h"
#include "framework/registration.h"
#include "game/registration.h"
#include "platform/registration.h"

namespace {

constexpr int EXIT_BAD_INPUT = 2;

int Fail(const std::string& message, int status) {
  std::cerr << "wingline: " << message << "\n";
  return status;
}

// What data files may name, the start-up hooks and the subsystems every engine
// carries, lowest layer first: each layer may rely on those below it.
void RegisterLayers() {
  engine::RegisterCore();
  platform::Register();
  Vesko::Register();
  game::Register();
}

}  // namespace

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
    RegisterLayers();
    if (options.verifyLevels) return app::VerifyLevels(options);
    return app::RunApp(options);
  } catch (const app::UsageError& e) {
    return Fail(std::string(e.what()) + "\n(wingline --help lists the options)", EXIT_BAD_INPUT);
  } catch (const app::ReplayError& e) {
    return Fail(e.what(), EXIT_BAD_INPUT);
  } catch (const app::ReportError& e) {
    return Fail(e.what(), EXIT_BAD_INPUT);
  } catch (const engine::DataError& e) {
    return Fail(e.what(), EXIT_BAD_INPUT);
  } catch (const engine::PrefsError& e) {
    return Fail(e.what(), EXIT_BAD_INPUT);
  } catch (const engine::AudioFileError& e) {
    return Fail(e.what(), EXIT_BAD_INPUT);
  } catch (const std::exception& e) {
    return Fail(std::string("unexpected error: ") + e.what(), 1);
  } catch (...) {
    return Fail("unexpected error", 1);
  }
}
