#pragma once
// Events: multicast notifications with a handler list that any thread may subscribe
// to and unsubscribe from. Both replace the whole list with a compare-and-swap loop
// (read the list, build the longer or shorter copy, swap it in only if the list is
// still the one read, else retry), so concurrent changes never lose one another.
// Raise calls one snapshot of the list, in subscription order.
//
//   rx::Event<ICommand&, bool> Completed;
//   rx::EventToken token = command.Completed.Subscribe([](ICommand& c, bool ok) { ... });
//   command.Completed.Unsubscribe(token);
//
// std::atomic<std::shared_ptr> is not lock-free in libstdc++ (it guards the pointer
// with a spin bit); the loop is still safe, and contention is rare.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rx {

// Names one subscription to one event; a default token names none.
class EventToken {
 public:
  EventToken() = default;
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const EventToken&) const = default;

 private:
  template <class... Args>
  friend class Event;
  explicit EventToken(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

namespace detail {
// Unique over all events of the run, so that a token never matches another event's handler.
std::uint64_t NextEventTokenId();

// An atomic shared pointer: std::atomic<std::shared_ptr<T>> where the standard library
// has it, else the atomic free functions for shared_ptr, which do the same (libc++ 13,
// the browser build's, lacks the specialisation).
template <class T>
class AtomicSharedPtr {
 public:
  std::shared_ptr<T> load() const {
#ifdef __cpp_lib_atomic_shared_ptr
    return value_.load();
#else
    return std::atomic_load(&value_);
#endif
  }
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
#ifdef __cpp_lib_atomic_shared_ptr
    return value_.compare_exchange_weak(expected, std::move(desired));
#else
    return std::atomic_compare_exchange_weak(&value_, &expected, std::move(desired));
#endif
  }

 private:
#ifdef __cpp_lib_atomic_shared_ptr
  std::atomic<std::shared_ptr<T>> value_;
#else
  std::shared_ptr<T> value_;
#endif
};
}  // namespace detail

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // An empty handler subscribes nothing and gives a default token.
  EventToken Subscribe(Handler handler) {
    if (!handler) return {};
    const Entry entry{detail::NextEventTokenId(), std::move(handler)};
    auto current = handlers_.load();
    std::shared_ptr<const List> next;
    do {
      auto longer = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      longer->push_back(entry);
      next = std::move(longer);
    } while (!handlers_.compare_exchange_weak(current, next));
    return EventToken(entry.id);
  }

  // False when the token names no handler of this event (already removed, or another's).
  bool Unsubscribe(EventToken token) {
    auto current = handlers_.load();
    std::shared_ptr<const List> next;
    do {
      if (!current || !Contains(*current, token.id_)) return false;
      auto shorter = std::make_shared<List>();
      for (const auto& entry : *current)
        if (entry.id != token.id_) shorter->push_back(entry);
      next = shorter->empty() ? nullptr : std::move(shorter);
    } while (!handlers_.compare_exchange_weak(current, next));
    return true;
  }

  // Handlers added or removed meanwhile take effect from the next Raise.
  void Raise(Args... args) const {
    const auto snapshot = handlers_.load();
    if (!snapshot) return;
    for (const auto& entry : *snapshot) entry.handler(args...);
  }

  bool HasSubscribers() const { return handlers_.load() != nullptr; }
  std::size_t SubscriberCount() const {
    const auto snapshot = handlers_.load();
    return snapshot ? snapshot->size() : 0;
  }

 private:
  struct Entry {
    std::uint64_t id;
    Handler handler;
  };
  using List = std::vector<Entry>;

  static bool Contains(const List& list, std::uint64_t id) {
    for (const auto& entry : list)
      if (entry.id == id) return true;
    return false;
  }

  // Empty lists are stored as null, so that "no subscribers" costs no allocation.
  detail::AtomicSharedPtr<const List> handlers_;
};

}  // namespace rx
