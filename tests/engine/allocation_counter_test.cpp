// The allocation counter the frame checks rely on sees every way to allocate: C++'s
// operator new in its forms, the C library's malloc family, and the C library's own
// allocations made on a caller's behalf.
#include "support/allocation_counter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

struct Way {
  const char* name;
  std::function<void()> allocateAndFree;
};

TEST(AllocationCounter, CountsEveryWayToAllocate) {
  if (!testing_support::AllocationsCounted()) GTEST_SKIP() << "a sanitizer build counts no allocations";
  // Each case keeps what it got in a volatile pointer, so the call is not optimised away.
  static void* volatile kept = nullptr;
  const std::vector<Way> ways = {
      {"operator new", [] { delete new int(1); }},
      {"operator new[]", [] { delete[] new int[4]; }},
      {"aligned operator new", [] { delete new (std::align_val_t{64}) int(1); }},
      {"malloc",
       [] {
         kept = std::malloc(16);
         std::free(kept);
       }},
      {"calloc",
       [] {
         kept = std::calloc(4, 16);
         std::free(kept);
       }},
      {"realloc",
       [] {
         kept = std::realloc(nullptr, 16);
         std::free(kept);
       }},
      {"aligned_alloc",
       [] {
         kept = std::aligned_alloc(64, 64);
         std::free(kept);
       }},
      {"posix_memalign",
       [] {
         void* p = nullptr;
         ASSERT_EQ(posix_memalign(&p, 64, 64), 0);
         kept = p;
         std::free(p);
       }},
      {"strdup",
       [] {
         kept = strdup("copied by the C library");
         std::free(kept);
       }},
  };
  for (const Way& way : ways) {
    const std::uint64_t before = testing_support::AllocationsSoFar();
    way.allocateAndFree();
    EXPECT_GE(testing_support::AllocationsSoFar() - before, 1u) << way.name;
  }
}

// The C++ count sees operator new and nothing the C library allocates.
TEST(AllocationCounter, NewAllocationsCountOperatorNewAlone) {
  if (!testing_support::AllocationsCounted()) GTEST_SKIP() << "a sanitizer build counts no allocations";
  static void* volatile kept = nullptr;
  std::uint64_t before = testing_support::NewAllocationsSoFar();
  kept = std::malloc(16);
  std::free(kept);
  EXPECT_EQ(testing_support::NewAllocationsSoFar() - before, 0u);
  before = testing_support::NewAllocationsSoFar();
  const std::uint64_t allBefore = testing_support::AllocationsSoFar();
  delete new int(1);
  EXPECT_EQ(testing_support::NewAllocationsSoFar() - before, 1u);
  EXPECT_EQ(testing_support::AllocationsSoFar() - allBefore, 1u) << "an operator new is one allocation";
}

TEST(AllocationCounter, FreeingAndPlainWorkCountNothing) {
  if (!testing_support::AllocationsCounted()) GTEST_SKIP() << "a sanitizer build counts no allocations";
  std::string text(64, 'x');
  void* p = std::malloc(32);
  const std::uint64_t before = testing_support::AllocationsSoFar();
  std::free(p);
  std::free(nullptr);
  text[3] = 'y';
  EXPECT_EQ(testing_support::AllocationsSoFar() - before, 0u);
}

// A bad alignment is refused as the C library refuses it, and nothing is allocated.
// (A sanitizer's own allocator reports it as an error instead.)
TEST(AllocationCounter, PosixMemalignRefusesAnAlignmentThatIsNoPowerOfTwo) {
  if (!testing_support::AllocationsCounted()) GTEST_SKIP() << "a sanitizer build keeps its own allocator";
  void* p = nullptr;
  EXPECT_EQ(posix_memalign(&p, 24, 64), EINVAL);
  EXPECT_EQ(p, nullptr);
}

}  // namespace
