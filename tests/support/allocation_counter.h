#pragma once
// Counts the heap allocations made through operator new in the program that links it
// (a test program or a benchmark), so that a stretch of frames can be checked to
// allocate nothing. Linking it replaces the global operator new and delete, except in
// sanitizer builds, whose own allocator must see every allocation of the libraries.
#include <cstdint>

namespace testing_support {

// False in sanitizer builds, where nothing is counted.
bool AllocationsCounted();
std::uint64_t AllocationsSoFar();

}  // namespace testing_support
