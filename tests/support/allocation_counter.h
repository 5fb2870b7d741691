#pragma once
// Counts the heap allocations made through operator new in the program that links it
// (a test program or a benchmark), so that a stretch of frames can be checked to
// allocate nothing. Linking it replaces the global operator new and delete.
#include <cstdint>

namespace testing_support {

std::uint64_t AllocationsSoFar();

}  // namespace testing_support
