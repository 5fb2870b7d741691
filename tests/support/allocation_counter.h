#pragma once
// Counts the heap allocations of the program that links it (a test program or a
// benchmark), so that a stretch of frames can be checked to allocate nothing. Linking it
// replaces the C library's malloc family for every library the program loads, and C++'s
// operator new, except in sanitizer builds, whose own allocator must see every allocation.
#include <cstdint>

namespace testing_support {

// False in sanitizer builds, where nothing is counted.
bool AllocationsCounted();
// Every allocation: the malloc family, C and C++ alike.
std::uint64_t AllocationsSoFar();
// Only those made through C++'s operator new, leaving out what C libraries such as a GL
// driver or the window system allocate on their own.
std::uint64_t NewAllocationsSoFar();

}  // namespace testing_support
