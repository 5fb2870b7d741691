#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define WINGLINE_ALLOCATIONS_COUNTED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WINGLINE_ALLOCATIONS_COUNTED 0
#endif
#endif
#ifndef WINGLINE_ALLOCATIONS_COUNTED
#define WINGLINE_ALLOCATIONS_COUNTED 1
#endif

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

bool testing_support::AllocationsCounted() { return WINGLINE_ALLOCATIONS_COUNTED != 0; }
std::uint64_t testing_support::AllocationsSoFar() { return g_allocations.load(std::memory_order_relaxed); }

#if WINGLINE_ALLOCATIONS_COUNTED
// The replacements pair malloc with free; g++ cannot see that through the library's own
// inlined calls and warns of a mismatch that is not there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif
