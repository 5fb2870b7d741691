#pragma once
// The JSON report of a run (--report): the frames run, the level and its outcome, the
// plane, the stored progress, the drawing pad and the journal's events. The app fills
// neutral values; report contributors of the layers above (engine::Journal) replace
// the keys they know.
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

namespace app {

class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The report of the current engine after frames frames.
nlohmann::ordered_json BuildRunReport(long frames);
// Writes report to the file target, or to standard output for "-". Throws ReportError.
void WriteRunReport(const std::string& target, const nlohmann::ordered_json& report);

}  // namespace app
