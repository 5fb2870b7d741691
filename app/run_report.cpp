/*
 * Prints a run's JSON report, indented, to standard output or a file, turning a failed write into
 * ReportError.
 */
#include "app/run_report.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "app/whole_file.h"
#include "engine/core/output_file.h"

namespace app {

using Json = nlohmann::ordered_json;

void WriteRunReport(const std::string& target, const Json& report) {
  const std::string text = report.dump(2) + "\n";
  if (target == "-") {
    std::cout << text << std::flush;
    // Tested after the flush, as buffered text may fail to go out only then.
    if (!std::cout) throw ReportError("the report cannot be written to standard output");
    return;
  }
  try {
    WriteFileWhole(target, text);
  } catch (const engine::OutputFileError& e) {
    throw ReportError(target + ": the report cannot be written (" + e.what() + ")");
  }
}

}  // namespace app
