#pragma once
// How the JSON object serialiser writes and reads.
#include <memory>
#include <vector>

namespace serial {

struct ClassInfo;

// Makes the new objects of some classes in place of the serialiser, for example
// from a dependency-injection container so that they come with their dependencies;
// the serialiser then fills in their members from the text.
class IObjectCreator {
 public:
  virtual ~IObjectCreator() = default;
  // A new object of exactly cls (the pointer points to that class), or empty to
  // leave the class to the next creator and at last to the serialiser.
  virtual std::shared_ptr<void> Create(const ClassInfo& cls) = 0;
};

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
  // Asked in order for every object read (not for abstract classes).
  std::vector<std::shared_ptr<IObjectCreator>> creators;

  // Compact, nulls written, no type names: the default settings (remote values).
  static Settings Default() { return {}; }
  // Type names, nulls left out, two blanks of indentation: stored objects.
  static Settings Storage() {
    Settings settings;
    settings.typeNames = true;
    settings.omitNullMembers = true;
    settings.indent = 2;
    return settings;
  }
};

}  // namespace serial
