#pragma once
// Counts the heap allocations made through operator new in this test program, so that
// a test can check that a stretch of frames allocates nothing.
#include <cstdint>

namespace desktop_testing {

std::uint64_t AllocationsSoFar();

}  // namespace desktop_testing
