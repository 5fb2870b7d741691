/*
 * Draws event token ids from one process-wide atomic counter.
 */
#include "platform/rx/event.h"

namespace rx::detail {

std::uint64_t NextEventTokenId() {
  // Starts at 1 because id 0 marks a default token.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace rx::detail
