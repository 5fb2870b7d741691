#pragma once
// The run journal: the notable events of a run, each stamped with the frame it happened
// in; the run report lists them.
//
//   engine::Journal::Record("win");
//   engine::Journal::Record("triggerEnter", {{"tag", "Finish"}, {"object", "Plane"}});
//
// An event is one JSON object {"frame": Time::FrameCount(), "type": TYPE, ...fields}.
// The journal itself records SCENE_LOAD_EVENT {"buildIndex": N} for every scene load;
// the other types are camelCase names of what happened, named where they are recorded
// (the game's in game/flow/journal_events.h). Each engine keeps its own journal, so
// tests start empty. Recording allocates nothing in the steady state; the JSON is made
// when the events are read, and the look-ups by type make none.
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/core/journal_field.h"

namespace engine {

using Json = nlohmann::ordered_json;

inline constexpr std::string_view SCENE_LOAD_EVENT = "sceneLoad";

class Journal {
 public:
  // Gives every engine made from now on a journal of its own.
  static void Register();

  // fields must not use the keys "frame" and "type" nor one key twice (std::invalid_argument).
  static void Record(std::string_view type, std::initializer_list<JournalField> fields = {});
  // The current engine's events, oldest first, as a JSON array.
  static const Json& Events();
  // How many events of type were recorded.
  static long Count(std::string_view type);
  // The frame of the first or the last event of type; -1 when there is none.
  static long FirstFrame(std::string_view type);
  static long LastFrame(std::string_view type);
};

}  // namespace engine
