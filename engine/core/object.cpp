#include "engine/core/object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
thread_local int t_deferrals = 0;             // DeferredIds open on this thread
thread_local std::size_t t_deferredMade = 0;  // objects made without an id on it
}  // namespace

Object::Object() : instanceId_(t_deferrals > 0 ? 0 : nextInstanceId++) {
  if (t_deferrals > 0) ++t_deferredMade;
}

Object::DeferredIds::DeferredIds() : madeBefore_(t_deferredMade) { ++t_deferrals; }
Object::DeferredIds::~DeferredIds() { --t_deferrals; }
std::size_t Object::DeferredIds::Made() const { return t_deferredMade - madeBefore_; }

void Object::TakeInstanceId() { instanceId_ = nextInstanceId++; }

std::string Object::DebugName() const { return "object #" + std::to_string(instanceId_); }

}  // namespace engine
