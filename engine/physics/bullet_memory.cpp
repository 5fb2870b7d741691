#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define WINGLINE_POISON_FREE_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WINGLINE_POISON_FREE_BLOCKS 1
#endif
#endif
#ifdef WINGLINE_POISON_FREE_BLOCKS
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// Classes of 32, 64, ... LARGEST_POOLED_BLOCK bytes.
constexpr std::size_t SMALLEST_BLOCK = 32;
constexpr std::size_t BLOCK_CLASSES = 8;
static_assert(SMALLEST_BLOCK << (BLOCK_CLASSES - 1) == LARGEST_POOLED_BLOCK);
// The marker of a block that is the system allocator's rather than the pool's.
constexpr std::uint32_t SYSTEM_BLOCK = BLOCK_CLASSES;

// Free blocks per class that ReserveBulletBlocks makes sure of: about twice the most
// that a level's flight along its winning replay takes beyond what was in use when it
// began (11, 14 and 7 of 32, 64 and 128 bytes, for the broadphase's proxies and tree
// nodes, the islands' arrays and the pair caches of new compound pairs; none larger).
constexpr std::array<std::size_t, BLOCK_CLASSES> BLOCKS_READY = {24, 32, 16, 0, 0, 0, 0, 0};
// A thread keeps no more free blocks of a class than this; the rest go back to the
// system (a thread that frees what others made does not hoard them).
constexpr std::size_t BLOCKS_KEPT = 1024;

constexpr std::size_t BlockSize(std::size_t index) { return SMALLEST_BLOCK << index; }

// The class of a request of size bytes, BLOCK_CLASSES when it has none.
std::size_t BlockClassOf(std::size_t size) {
  std::size_t index = 0;
  while (index < BLOCK_CLASSES && BlockSize(index) < size) ++index;
  return index;
}

// Every block starts with this, just before the memory handed to Bullet, which it
// keeps aligned to 16 bytes.
struct alignas(16) BlockHeader {
  // A pooled block's next free block while it waits in the pool; a system block's own
  // allocation, of which the header and Bullet's memory are a part.
  void* link;
  std::uint32_t block;  // the size class of a pooled block, or SYSTEM_BLOCK
};
constexpr std::size_t BLOCK_HEADER = sizeof(BlockHeader);
static_assert(BLOCK_HEADER == 16);

void* BulletMemoryOf(BlockHeader* header) { return reinterpret_cast<unsigned char*>(header) + BLOCK_HEADER; }
BlockHeader* BlockHeaderOf(void* memory) {
  return reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(memory) - BLOCK_HEADER);
}

// Bullet's memory of a block waits in the pool inaccessible, so that a use after it is
// freed shows under AddressSanitizer; its header, which the pool reads, stays open.
void CloseBlock([[maybe_unused]] BlockHeader* header) {
#ifdef WINGLINE_POISON_FREE_BLOCKS
  ASAN_POISON_MEMORY_REGION(BulletMemoryOf(header), BlockSize(header->block));
#endif
}
void OpenBlock([[maybe_unused]] BlockHeader* header) {
#ifdef WINGLINE_POISON_FREE_BLOCKS
  ASAN_UNPOISON_MEMORY_REGION(BulletMemoryOf(header), BlockSize(header->block));
#endif
}

BlockHeader* NewBlock(std::size_t index) {
  void* memory = std::aligned_alloc(alignof(BlockHeader), BLOCK_HEADER + BlockSize(index));
  if (!memory) return nullptr;
  return new (memory) BlockHeader{nullptr, static_cast<std::uint32_t>(index)};
}

// Free blocks by class, linked through their headers.
class BlockPool {
 public:
  BlockPool() = default;
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  ~BlockPool();

  BlockHeader* Take(std::size_t index) {
    BlockHeader* block = first_[index];
    if (!block) return nullptr;
    first_[index] = static_cast<BlockHeader*>(block->link);
    --count_[index];
    OpenBlock(block);
    return block;
  }
  // False when the class holds as many as a thread keeps.
  bool Keep(BlockHeader* block) {
    const std::size_t index = block->block;
    if (count_[index] >= BLOCKS_KEPT) return false;
    CloseBlock(block);
    block->link = first_[index];
    first_[index] = block;
    ++count_[index];
    return true;
  }
  std::size_t Count(std::size_t index) const { return count_[index]; }

 private:
  std::array<BlockHeader*, BLOCK_CLASSES> first_ = {};
  std::array<std::size_t, BLOCK_CLASSES> count_ = {};
};

// Whether this thread's pool has been given back: blocks freed later, as the thread's
// last objects or the program's static ones go, are the system's again.
thread_local bool t_poolGone = false;

BlockPool::~BlockPool() {
  t_poolGone = true;
  for (std::size_t index = 0; index < BLOCK_CLASSES; ++index)
    while (BlockHeader* block = Take(index)) std::free(block);
}

BlockPool* ThreadBlocks() {
  if (t_poolGone) return nullptr;
  thread_local BlockPool pool;
  return &pool;
}

// A request the pool does not serve: the header sits just below Bullet's memory, which
// is aligned as asked, or to the header's alignment if that is stricter.
void* SystemMemory(std::size_t size, std::size_t alignment) {
  const std::size_t align = alignment > BLOCK_HEADER ? alignment : BLOCK_HEADER;
  const std::size_t rounded = (size + align - 1) / align * align;
  void* memory = std::aligned_alloc(align, align + rounded);
  if (!memory) return nullptr;
  auto* header = new (static_cast<unsigned char*>(memory) + align - BLOCK_HEADER) BlockHeader{memory, SYSTEM_BLOCK};
  return BulletMemoryOf(header);
}

void* AllocateForBullet(std::size_t size, int alignment) {
  const auto align = static_cast<std::size_t>(alignment > 0 ? alignment : 1);
  const std::size_t index = BlockClassOf(size);
  if (align > BLOCK_HEADER || index == BLOCK_CLASSES) return SystemMemory(size, align);
  BlockPool* pool = ThreadBlocks();
  BlockHeader* block = pool ? pool->Take(index) : nullptr;
  if (!block) block = NewBlock(index);
  return block ? BulletMemoryOf(block) : nullptr;
}

void FreeForBullet(void* memory) {
  if (!memory) return;
  BlockHeader* header = BlockHeaderOf(memory);
  if (header->block == SYSTEM_BLOCK) {
    std::free(header->link);
    return;
  }
  BlockPool* pool = ThreadBlocks();
  if (!pool || !pool->Keep(header)) std::free(header);
}

// Installed as the program starts: Bullet frees memory through the same functions that
// allocated it, so none of its objects may be made before.
[[maybe_unused]] const bool g_installed = [] {
  btAlignedAllocSetCustomAligned(AllocateForBullet, FreeForBullet);
  return true;
}();

}  // namespace

void ReserveBulletBlocks() {
  BlockPool* pool = ThreadBlocks();
  if (!pool) return;
  for (std::size_t index = 0; index < BLOCK_CLASSES; ++index)
    while (pool->Count(index) < BLOCKS_READY[index]) {
      BlockHeader* block = NewBlock(index);
      if (!block) return;
      pool->Keep(block);
    }
}

std::size_t FreeBulletBlocks(std::size_t bytes) {
  const BlockPool* pool = ThreadBlocks();
  const std::size_t index = BlockClassOf(bytes);
  return pool && index < BLOCK_CLASSES ? pool->Count(index) : 0;
}

}  // namespace engine
