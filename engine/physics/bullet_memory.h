#pragma once
// Bullet's heap memory: every allocation Bullet makes goes through a small-block pool
// per thread, installed when the program starts, before any Bullet object is made.
// Requests of up to LARGEST_POOLED_BLOCK bytes, aligned to 16 bytes at most, take a
// block of their size class (a power of two) from the pool of the thread that asks;
// a freed block joins the pool of the thread that frees it. Larger requests and
// stricter alignments, and a class whose pool is empty, go to the system allocator.
// A thread's free blocks go back to the system when the thread ends.
#include <cstddef>

namespace engine {

inline constexpr std::size_t LARGEST_POOLED_BLOCK = 4096;

// Fills this thread's pool with enough blocks of each class for what a level's flight
// asks of Bullet (bodies joining the broadphase, their islands and contact pairs), so
// that the flight takes nothing from the system allocator. Called where a physics
// world is set up.
void ReserveBulletBlocks();

// Free blocks of size class of bytes (rounded up to its class) in this thread's pool.
std::size_t FreeBulletBlocks(std::size_t bytes);

}  // namespace engine
