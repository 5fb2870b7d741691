#pragma once
// The run journal: the notable events of a run, each stamped with the frame it happened
// in, and the sections that layers above the engine add to the run report.
//
//   engine::Journal::Record("win");
//   engine::Journal::Record("triggerEnter", {{"tag", "Finish"}});
//
// An event is one JSON object {"frame": Time::FrameCount(), "type": TYPE, ...fields}.
// The journal itself records "sceneLoad" {"buildIndex": N} for every scene load. Other
// types in use are camelCase names of what happened: "stroke", "start", "win",
// "gameOver", "explosion", "parachutist", "passenger", "triggerEnter", "triggerLeave",
// "sceneReload". Each engine keeps its own journal, so tests start empty.
//
// The run report (wingline --report) starts with neutral values; a report contributor
// registered from a static initialiser overwrites the keys its layer knows (the game
// fills "level", "outcome", "plane", "pad"...):
//
//   static const bool registered = (engine::Journal::AddReportContributor(
//       [](engine::Json& report) { report["outcome"] = "won"; }), true);
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

class Journal {
 public:
  using ReportContributor = std::function<void(Json& report)>;

  static void Record(const std::string& type);
  // fields must be a JSON object without the keys "frame" and "type" (std::invalid_argument).
  static void Record(const std::string& type, const Json& fields);
  // The current engine's events, oldest first, as a JSON array.
  static const Json& Events();

  static void AddReportContributor(ReportContributor contributor);
  // Lets every registered contributor set its keys of report, in registration order.
  static void ContributeToReport(Json& report);
};

}  // namespace engine
