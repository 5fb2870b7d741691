#pragma once
// The run journal: the notable events of a run, each stamped with the frame it happened
// in; the run report lists them.
//
//   engine::Journal::Record("win");
//   engine::Journal::Record("triggerEnter", {{"tag", "Finish"}, {"object", "Plane"}});
//
// An event is one JSON object {"frame": Time::FrameCount(), "type": TYPE, ...fields}.
// The journal itself records "sceneLoad" {"buildIndex": N} for every scene load. Other
// types in use are camelCase names of what happened: "stroke", "start", "win",
// "gameOver", "explosion", "parachutist", "passenger", "triggerEnter", "triggerLeave",
// "sceneReload", "pause", "resume". Each engine keeps its own journal, so tests start empty. Recording
// allocates nothing in the steady state; the JSON is made when the events are read.
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/core/journal_field.h"

namespace engine {

using Json = nlohmann::ordered_json;

class Journal {
 public:
  // Gives every engine made from now on a journal of its own.
  static void Register();

  // fields must not use the keys "frame" and "type" nor one key twice (std::invalid_argument).
  static void Record(std::string_view type, std::initializer_list<JournalField> fields = {});
  // The current engine's events, oldest first, as a JSON array.
  static const Json& Events();
};

}  // namespace engine
