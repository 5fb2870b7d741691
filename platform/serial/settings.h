#pragma once
// How the JSON object serialiser writes and reads.
namespace serial {

struct Settings {
  // A value whose run-time class differs from the class declared for its member or
  // element carries the class name as a first member "$type" (a collection then
  // becomes {"$type": ..., "$values": [...]}); on reading, "$type" picks the class.
  // The top-level value never carries one. Off: "$type" is neither written nor read.
  bool typeNames = false;
  // Members whose value is null are left out when writing and left unassigned when read.
  bool omitNullMembers = false;
  // Blanks per nesting level, one member or element per line; negative: compact.
  int indent = -1;

  // Compact, nulls written, no type names: the default settings (remote values).
  static Settings Default() { return {}; }
  // Type names, nulls left out, two blanks of indentation: stored objects.
  static Settings Storage() { return {true, true, 2}; }
};

}  // namespace serial
