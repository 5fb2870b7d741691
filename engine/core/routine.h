#pragma once
// Frame-stepped routines: C++20 coroutines hosted by a component and resumed by the
// engine once per frame after the per-frame callbacks. A routine function returns
// Routine and does nothing until a component starts it.
#include <cstddef>
#include <cstdint>
#include <exception>
#if __has_include(<coroutine>)
#include <coroutine>
#else
// libc++ before 14 (the browser build's) has the coroutine types only as the
// Coroutines TS, under std::experimental.
#include <experimental/coroutine>
#endif

namespace engine {

namespace coro {
#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::suspend_always;
#else
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
#endif
}  // namespace coro

class Routine {
 public:
  struct promise_type {
    double resumeAt = 0.0;    // game time at which the routine continues
    long notBeforeFrame = 0;  // and not within the frame that suspended it
    std::exception_ptr error;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
    // Frames come from the routines' pool, which keeps those of ended routines for the
    // next ones (see ReserveRoutineFrames).
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Fills this thread's pool of routine frames with a few of each common size, so that
// the routines a game starts in play allocate nothing until more run at once than it
// holds. Frames of ended routines go back to it, up to a bound per size.
void ReserveRoutineFrames();

// Identifies a started routine; empty when nothing was started.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// co_await WaitForSeconds{s}: continues at the first frame whose scaled game time
// has advanced by s seconds.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitForNextFrame{}: continues in the next frame.
struct WaitForNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
