#include "app/run_report.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "app/whole_file.h"

#include "engine/core/engine.h"
#include "engine/core/journal.h"
#include "engine/core/prefs.h"

namespace app {

using Json = nlohmann::ordered_json;

Json BuildRunReport(long frames) {
  Json report = {
      {"frames", frames},
      {"level", engine::Prefs::GetInt("Level", 0)},
      {"levelLabel", ""},
      {"outcome", "playing"},
      {"plane", {{"position", {0.0, 0.0, 0.0}}, {"pitch", 0.0}, {"targetPitch", 0.0}, {"speed", 0.0}}},
      {"prefs",
       {{"Level", engine::Prefs::GetInt("Level", 0)},
        {"TextLevel", engine::Prefs::GetInt("TextLevel", 0)},
        {"Plane", engine::Prefs::GetInt("Plane", 0)}}},
      {"saveError", nullptr},
      {"pad", {{"x0", 0}, {"y0", 0}, {"x1", 0}, {"y1", 0}}},
  };
  if (const auto& failure = engine::Engine::Current().GetPrefs().FirstWriteFailure()) report["saveError"] = *failure;
  engine::Journal::ContributeToReport(report);
  report["frames"] = frames;
  report["events"] = engine::Journal::Events();
  return report;
}

void WriteRunReport(const std::string& target, const Json& report) {
  const std::string text = report.dump(2) + "\n";
  if (target == "-") {
    std::cout << text << std::flush;
    if (!std::cout) throw ReportError("the report cannot be written to standard output");
    return;
  }
  try {
    WriteFileWhole(target, text);
  } catch (const std::system_error& e) {
    throw ReportError(target + ": the report cannot be written (" + e.what() + ")");
  }
}

}  // namespace app
