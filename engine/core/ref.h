#pragma once
// Weak handles to engine objects. A handle reads as empty once the engine has
// destroyed its target, which is what "a destroyed object counts as null" means.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

// Raised when code dereferences an empty or destroyed handle.
class NullReferenceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const std::shared_ptr<U>& target)
      : target_(target), pointer_(target.get()) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : target_(other.target_), pointer_(other.pointer_) {}

  // The target, or nullptr when it is gone. The engine frees destroyed objects only
  // between frames, so the pointer stays valid for the rest of the current call.
  // The engine runs on one thread: while the handle has not expired, its target lives,
  // so reading it needs no lock (a lock costs two atomic operations per read).
  T* Get() const {
    if (target_.expired() || static_cast<const Object*>(pointer_)->IsDestroyed()) return nullptr;
    return pointer_;
  }
  std::shared_ptr<T> Lock() const {
    std::shared_ptr<T> locked = target_.lock();
    if (!locked || static_cast<const Object*>(locked.get())->IsDestroyed()) return nullptr;
    return locked;
  }
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }
  explicit operator bool() const { return Get() != nullptr; }

  // Casts to a derived or related type; empty when the target is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(std::dynamic_pointer_cast<U>(Lock()));
  }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return static_cast<const void*>(a.Get()) == static_cast<const void*>(b.Get());
  }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T& Deref() const {
    T* target = Get();
    if (!target) throw NullReferenceError("dereferenced an empty or destroyed handle");
    return *target;
  }

  template <class U>
  friend class Ref;

  std::weak_ptr<T> target_;
  T* pointer_ = nullptr;  // valid while target_ has not expired
};

}  // namespace engine
