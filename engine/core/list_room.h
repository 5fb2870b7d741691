#pragma once
// Room ahead in a list (a std::vector or one of Bullet's arrays) for entries that are
// to join it later, grown as its own appends grow it, so that making room entry by
// entry copies the list a few times only.
#include <algorithm>

namespace engine {

template <class List, class Count>
void MakeRoom(List& list, Count needed) {
  if (list.capacity() < needed) list.reserve(std::max(needed, static_cast<Count>(2 * list.capacity())));
}

}  // namespace engine
