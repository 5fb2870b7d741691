#pragma once
// Writing the JSON report of a run (--report); the game builds it (RunReport).
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

namespace app {

class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes report to the file target, or to standard output for "-". Throws ReportError.
void WriteRunReport(const std::string& target, const nlohmann::ordered_json& report);

}  // namespace app
