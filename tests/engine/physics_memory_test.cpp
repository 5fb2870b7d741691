// Bullet's small-block pool: requests by size class, the system's for large or
// strictly aligned ones, freed blocks used again, blocks freed on another thread,
// the fill made at level load, and blocks in the pool closed to the program.
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/physics/bullet_memory.h"
#include "support/allocation_counter.h"

#if defined(__SANITIZE_ADDRESS__)
#define POOL_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_TEST_UNDER_ASAN 1
#endif
#endif
#ifdef POOL_TEST_UNDER_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

using engine::FreeBulletBlocks;

// Runs body on a thread of its own, whose pool starts empty.
template <class Body>
void OnFreshThread(Body body) {
  std::thread thread(body);
  thread.join();
}

bool AlignedTo(const void* p, std::size_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

TEST(BulletMemory, ARequestTakesTheBlockLastFreedOfItsClassOnly) {
  struct Case {
    std::size_t size;
    std::size_t sameClass;   // another size of the same class
    std::size_t otherClass;  // a size of the next class up
  };
  const std::vector<Case> cases = {{1, 32, 33}, {33, 64, 65}, {100, 128, 129}, {1025, 2048, 2049}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    OnFreshThread([&c] {
      void* first = btAlignedAlloc(c.size, 16);
      ASSERT_NE(first, nullptr);
      EXPECT_TRUE(AlignedTo(first, 16));
      std::memset(first, 0xab, c.sameClass);  // the whole class is the caller's
      EXPECT_EQ(FreeBulletBlocks(c.size), 0u);
      btAlignedFree(first);
      EXPECT_EQ(FreeBulletBlocks(c.size), 1u);
      void* other = btAlignedAlloc(c.otherClass, 16);
      EXPECT_NE(other, first);
      void* again = btAlignedAlloc(c.sameClass, 16);
      EXPECT_EQ(again, first);
      EXPECT_EQ(FreeBulletBlocks(c.size), 0u);
      btAlignedFree(again);
      btAlignedFree(other);
    });
  }
}

TEST(BulletMemory, LargeAndStrictlyAlignedRequestsAreTheSystemsAndNeverPooled) {
  struct Case {
    std::size_t size;
    int alignment;
  };
  const std::vector<Case> cases = {{engine::LARGEST_POOLED_BLOCK + 1, 16}, {1 << 20, 16}, {48, 64}, {5000, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    OnFreshThread([&c] {
      void* memory = btAlignedAlloc(c.size, c.alignment);
      ASSERT_NE(memory, nullptr);
      EXPECT_TRUE(AlignedTo(memory, static_cast<std::size_t>(c.alignment)));
      std::memset(memory, 0xcd, c.size);
      btAlignedFree(memory);
      for (std::size_t bytes = 32; bytes <= engine::LARGEST_POOLED_BLOCK; bytes *= 2)
        EXPECT_EQ(FreeBulletBlocks(bytes), 0u) << bytes;
    });
  }
}

TEST(BulletMemory, ABlockFreedOnAnotherThreadJoinsThatThreadsPool) {
  void* made = nullptr;
  std::size_t leftWithMaker = 99;
  std::thread maker([&] {
    made = btAlignedAlloc(64, 16);
    std::thread freer([&] {
      btAlignedFree(made);
      EXPECT_EQ(FreeBulletBlocks(64), 1u);
      EXPECT_EQ(btAlignedAlloc(64, 16), made);
      btAlignedFree(made);
    });
    freer.join();
    leftWithMaker = FreeBulletBlocks(64);
  });
  maker.join();
  EXPECT_EQ(leftWithMaker, 0u);
}

// What the fill makes ready is taken without the system allocator until it runs out;
// then the pool falls back to the system, and the next fill makes it ready again.
TEST(BulletMemory, TheFillServesFromThePoolUntilItRunsOutAndIsMadeAgain) {
  OnFreshThread([] {
    engine::ReserveBulletBlocks();
    const std::size_t ready = FreeBulletBlocks(64);
    ASSERT_GT(ready, 0u);
    std::vector<void*> taken;
    taken.reserve(ready + 1);
    const std::uint64_t before = testing_support::AllocationsSoFar();
    for (std::size_t i = 0; i < ready; ++i) taken.push_back(btAlignedAlloc(64, 16));
    EXPECT_EQ(testing_support::AllocationsSoFar() - before, 0u);
    EXPECT_EQ(FreeBulletBlocks(64), 0u);
    taken.push_back(btAlignedAlloc(64, 16));
    ASSERT_NE(taken.back(), nullptr);
    if (testing_support::AllocationsCounted()) {
      EXPECT_EQ(testing_support::AllocationsSoFar() - before, 1u);
    }
    engine::ReserveBulletBlocks();
    EXPECT_EQ(FreeBulletBlocks(64), ready);
    for (void* block : taken) btAlignedFree(block);
    EXPECT_EQ(FreeBulletBlocks(64), 2 * ready + 1);
  });
}

#ifdef POOL_TEST_UNDER_ASAN
TEST(BulletMemory, ABlockInThePoolIsClosedToThePrograms) {
  OnFreshThread([] {
    auto* block = static_cast<unsigned char*>(btAlignedAlloc(100, 16));
    EXPECT_FALSE(__asan_region_is_poisoned(block, 128));
    btAlignedFree(block);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 127));
    EXPECT_EQ(btAlignedAlloc(128, 16), block);
    EXPECT_FALSE(__asan_region_is_poisoned(block, 128));
    btAlignedFree(block);
  });
}
#endif

}  // namespace
