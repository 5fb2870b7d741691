#pragma once
// The run journal: the notable events of a run, each stamped with the frame it happened
// in; the run report lists them.
//
//   engine::Journal::Record("win");
//   engine::Journal::Record("triggerEnter", {{"tag", "Finish"}});
//
// An event is one JSON object {"frame": Time::FrameCount(), "type": TYPE, ...fields}.
// The journal itself records "sceneLoad" {"buildIndex": N} for every scene load. Other
// types in use are camelCase names of what happened: "stroke", "start", "win",
// "gameOver", "explosion", "parachutist", "passenger", "triggerEnter", "triggerLeave",
// "sceneReload". Each engine keeps its own journal, so tests start empty.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

class Journal {
 public:
  // Gives every engine made from now on a journal of its own.
  static void Register();

  static void Record(const std::string& type);
  // fields must be a JSON object without the keys "frame" and "type" (std::invalid_argument).
  static void Record(const std::string& type, const Json& fields);
  // The current engine's events, oldest first, as a JSON array.
  static const Json& Events();
};

}  // namespace engine
