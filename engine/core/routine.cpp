#include "engine/core/routine.h"

#include <new>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Frames are kept by size class: 64, 128, ... 4096 bytes; a larger one is the heap's.
constexpr std::size_t SMALLEST_FRAME = 64;
constexpr std::size_t FRAME_CLASSES = 7;
constexpr std::size_t FRAMES_KEPT = 64;   // per class; frames ended beyond it are freed
constexpr std::size_t FRAMES_READY = 16;  // made at once per class, up to READY_UP_TO bytes
constexpr std::size_t READY_UP_TO = 1024;

std::size_t ClassSize(std::size_t index) { return SMALLEST_FRAME << index; }

// The class of a frame of size bytes, FRAME_CLASSES when it has none.
std::size_t ClassOf(std::size_t size) {
  std::size_t index = 0;
  while (index < FRAME_CLASSES && ClassSize(index) < size) ++index;
  return index;
}

// Free frames of one class, linked through their own first bytes.
class FramePool {
 public:
  FramePool() = default;
  FramePool(const FramePool&) = delete;
  FramePool& operator=(const FramePool&) = delete;
  ~FramePool() {
    for (std::size_t index = 0; index < FRAME_CLASSES; ++index)
      while (void* frame = Pop(index)) ::operator delete(frame);
  }

  void* Pop(std::size_t index) {
    Free*& first = first_[index];
    if (!first) return nullptr;
    Free* frame = first;
    first = frame->next;
    --count_[index];
    return frame;
  }
  // False when the class holds as many as it keeps.
  bool Push(std::size_t index, void* frame) {
    if (count_[index] >= FRAMES_KEPT) return false;
    first_[index] = new (frame) Free{first_[index]};
    ++count_[index];
    return true;
  }
  std::size_t Count(std::size_t index) const { return count_[index]; }

 private:
  struct Free {
    Free* next;
  };
  Free* first_[FRAME_CLASSES] = {};
  std::size_t count_[FRAME_CLASSES] = {};
};

FramePool& Frames() {
  thread_local FramePool pool;
  return pool;
}

// Continues no earlier than the next frame: the one after this frame, or, between
// frames (a routine started at start-up), the coming one.
void ScheduleAfter(Routine::Handle handle, double seconds) {
  auto& promise = handle.promise();
  promise.resumeAt = Time::Now() + seconds;
  promise.notBeforeFrame = Time::FrameCount() + (World::Get().InFrame() ? 1 : 0);
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t index = ClassOf(size);
  if (index == FRAME_CLASSES) return ::operator new(size);
  if (void* frame = Frames().Pop(index)) return frame;
  return ::operator new(ClassSize(index));
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t index = ClassOf(size);
  if (index == FRAME_CLASSES || !Frames().Push(index, frame)) ::operator delete(frame);
}

void ReserveRoutineFrames() {
  FramePool& pool = Frames();
  for (std::size_t index = 0; index < FRAME_CLASSES && ClassSize(index) <= READY_UP_TO; ++index)
    while (pool.Count(index) < FRAMES_READY) pool.Push(index, ::operator new(ClassSize(index)));
}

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
