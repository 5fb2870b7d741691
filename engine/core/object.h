#pragma once
// Base of everything the engine owns and destroys: scene objects, components and assets.
#include <cstdint>
#include <string>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // True once the engine has destroyed this object; handles then read as empty.
  bool IsDestroyed() const { return destroyed_; }
  std::uint64_t InstanceId() const { return instanceId_; }
  // A short description used as the context of log lines.
  virtual std::string DebugName() const;

 private:
  friend class World;
  friend class Asset;
  bool destroyed_ = false;
  std::uint64_t instanceId_;
};

}  // namespace engine
