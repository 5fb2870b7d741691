#pragma once
// Base of everything the engine owns and destroys: scene objects, components and assets.
#include <cstddef>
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

  // While one is open, the objects made on this thread take no instance id (0) until
  // the world gives them the next one (TakeInstanceId): copies built ahead of use are
  // then numbered as if they had been built when they were taken.
  class DeferredIds {
   public:
    DeferredIds();
    ~DeferredIds();
    DeferredIds(const DeferredIds&) = delete;
    DeferredIds& operator=(const DeferredIds&) = delete;
    // The objects made since it opened.
    std::size_t Made() const;

   private:
    std::size_t madeBefore_;
  };
  void TakeInstanceId();

  bool destroyed_ = false;
  std::uint64_t instanceId_;
};

}  // namespace engine
