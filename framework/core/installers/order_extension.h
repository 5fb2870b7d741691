#pragma once
// The comparison of every ordered list of the start-up (installer lists, waiters): by
// IOrder::Order ascending, an object without IOrder (or a missing one) counting as 0.
// Lists hold handles: plain pointers, std::shared_ptr or engine::Ref.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/core/installers/iorder.h"

namespace Vesko::Core::Utils {

class OrderExtension {
 public:
  // -1, 0 or +1 as the order of x is less than, equal to or greater than that of y.
  template <class T>
  static int Sorter(const T& x, const T& y) {
    const std::int32_t orderX = OrderOf(x);
    const std::int32_t orderY = OrderOf(y);
    if (orderX < orderY) return -1;
    return orderX > orderY ? 1 : 0;
  }

  // Sorts list in place with Sorter. Callers may not rely on elements of equal order
  // keeping their places; this sort happens to keep them.
  template <class T>
  static void Sort(std::vector<T>& list) {
    std::stable_sort(list.begin(), list.end(), [](const T& x, const T& y) { return Sorter(x, y) < 0; });
  }

 private:
  template <class T>
  static auto* RawPointer(const T& handle) {
    if constexpr (std::is_pointer_v<T>)
      return handle;
    else if constexpr (requires { handle.Get(); })
      return handle.Get();  // engine::Ref: a destroyed object reads as missing
    else
      return handle.get();
  }

  template <class T>
  static std::int32_t OrderOf(const T& handle) {
    const auto* object = RawPointer(handle);
    using Pointee = std::remove_cvref_t<decltype(*object)>;
    if constexpr (std::is_polymorphic_v<Pointee>) {
      if (const auto* ordered = dynamic_cast<const Interfaces::IOrder*>(object)) return ordered->Order();
    }
    return 0;
  }
};

}  // namespace Vesko::Core::Utils
