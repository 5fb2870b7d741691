#pragma once
// The receiving end of an observable: a value handler, and optional error and
// completion handlers. After an error, a completion or Stop it ignores every call.
#include <exception>
#include <functional>
#include <utility>

namespace rx {

template <class T>
class Observer {
 public:
  using NextHandler = std::function<void(const T&)>;
  using ErrorHandler = std::function<void(std::exception_ptr)>;
  using CompletedHandler = std::function<void()>;

  Observer(NextHandler onNext, ErrorHandler onError, CompletedHandler onCompleted)
      : onNext_(std::move(onNext)), onError_(std::move(onError)), onCompleted_(std::move(onCompleted)) {}

  void OnNext(const T& value) const {
    if (!stopped_ && onNext_) onNext_(value);
  }
  // Without an error handler the error is raised to whoever delivered it.
  void OnError(std::exception_ptr error) {
    if (stopped_) return;
    stopped_ = true;
    if (!onError_) std::rethrow_exception(error);
    onError_(error);
  }
  void OnCompleted() {
    if (stopped_) return;
    stopped_ = true;
    if (onCompleted_) onCompleted_();
  }
  // The subscriber is gone: nothing more is delivered.
  void Stop() { stopped_ = true; }
  bool IsStopped() const { return stopped_; }

 private:
  NextHandler onNext_;
  ErrorHandler onError_;
  CompletedHandler onCompleted_;
  bool stopped_ = false;
};

}  // namespace rx
