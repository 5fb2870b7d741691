#include "allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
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
std::atomic<std::uint64_t> g_newAllocations{0};
}  // namespace

bool testing_support::AllocationsCounted() { return WINGLINE_ALLOCATIONS_COUNTED != 0; }
std::uint64_t testing_support::AllocationsSoFar() { return g_allocations.load(std::memory_order_relaxed); }
std::uint64_t testing_support::NewAllocationsSoFar() { return g_newAllocations.load(std::memory_order_relaxed); }

#if WINGLINE_ALLOCATIONS_COUNTED
namespace {
void Count() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

// The C library's allocator under its own names; the program's malloc family below
// counts each call and hands it on, and so sees the calls of every library it loads.
// The names are the C library's, reserved as they are; its headers name the
// parameters with reserved names too.
// NOLINTBEGIN(bugprone-reserved-identifier, readability-inconsistent-declaration-parameter-name)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) noexcept {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  Count();
  return __libc_calloc(count, size);
}
// A realloc to size 0 only frees; every other one may allocate.
void* realloc(void* p, std::size_t size) noexcept {
  if (size != 0) Count();
  return __libc_realloc(p, size);
}
void free(void* p) noexcept { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  Count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(std::size_t size) noexcept {
  Count();
  return __libc_valloc(size);
}
void* pvalloc(std::size_t size) noexcept {
  Count();
  return __libc_pvalloc(size);
}
}
// NOLINTEND(bugprone-reserved-identifier, readability-inconsistent-declaration-parameter-name)

// C++'s operator new allocates through the counted malloc and is counted once more on
// its own. The replacements pair malloc with free; g++ cannot see that through the
// library's own inlined calls and warns of a mismatch that is not there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_newAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, std::size_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t) noexcept { free(p); }
#pragma GCC diagnostic pop
#endif
