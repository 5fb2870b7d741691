#include "app/run_report.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

namespace app {

using Json = nlohmann::ordered_json;

void WriteRunReport(const std::string& target, const Json& report) {
  const std::string text = report.dump(2) + "\n";
  if (target == "-") {
    std::cout << text << std::flush;
    if (!std::cout) throw ReportError("the report cannot be written to standard output");
    return;
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw ReportError(target + ": the report cannot be written");
}

}  // namespace app
