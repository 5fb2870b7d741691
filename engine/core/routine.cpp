#include "engine/core/routine.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Continues no earlier than the next frame: the one after this frame, or, between
// frames (a routine started at start-up), the coming one.
void ScheduleAfter(Routine::Handle handle, double seconds) {
  auto& promise = handle.promise();
  promise.resumeAt = Time::Now() + seconds;
  promise.notBeforeFrame = Time::FrameCount() + (World::Get().InFrame() ? 1 : 0);
}
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitForSeconds::await_suspend(Routine::Handle handle) const noexcept { ScheduleAfter(handle, seconds); }
void WaitForNextFrame::await_suspend(Routine::Handle handle) const noexcept { ScheduleAfter(handle, 0.0); }

}  // namespace engine
