/*
 * Registers the program's layers and turns an exception that ended the run into a message and an
 * exit status. ReportFailure sorts exceptions by type and hands the text to Fail, which prints it
 * and passes the status back. Unusable input and unexpected errors get different statuses.
 */
#include "app/entry_point.h"

#include <iostream>
#include <string>

#include "app/exit_status.h"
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

namespace app {

namespace {

int Fail(const std::string& message, int status) {
  std::cerr << "wingline: " << message << "\n";
  return status;
}

}  // namespace

void RegisterLayers() {
  engine::RegisterCore();
  platform::Register();
  Vesko::Register();
  game::Register();
}

// error must not be null, since rethrowing a null pointer is undefined. Handlers are tried from
// the top, so std::exception must stay below the named types or it would take those derived from
// it.
int ReportFailure(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const UsageError& e) {
    return Fail(std::string(e.what()) + "\n(wingline --help lists the options)", EXIT_BAD_INPUT);
  } catch (const ReplayError& e) {
    return Fail(e.what(), EXIT_BAD_INPUT);
  } catch (const ReportError& e) {
    return Fail(e.what(), EXIT_BAD_INPUT);
  } catch (const engine::DataError& e) {
    return Fail(e.what(), EXIT_BAD_INPUT);
  } catch (const engine::PrefsError& e) {
    return Fail(e.what(), EXIT_BAD_INPUT);
  } catch (const engine::AudioFileError& e) {
    return Fail(e.what(), EXIT_BAD_INPUT);
  } catch (const std::exception& e) {
    return Fail(std::string("unexpected error: ") + e.what(), EXIT_UNEXPECTED);
  } catch (...) {
    return Fail("unexpected error", EXIT_UNEXPECTED);
  }
}

}  // namespace app
