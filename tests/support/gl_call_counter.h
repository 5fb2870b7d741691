#pragma once
// Counts the GL calls of the program that links it (a test program or a benchmark): a
// counting function stands in front of each of epoxy's entry points the desktop backend
// calls, and tallies the calls, the uploads among them (buffer data and texture images),
// the uniform look-ups by name and the draw calls with their triangles.
#include <cstdint>

namespace testing_support {

struct GlCounts {
  std::uint64_t calls = 0;
  std::uint64_t uploads = 0;
  std::uint64_t uniformLookups = 0;
  std::uint64_t drawCalls = 0;
  std::uint64_t triangles = 0;

  // What was counted between an earlier count and this one.
  GlCounts operator-(const GlCounts& earlier) const;
};

// Puts the counting functions in front of the entry points; once is enough, and a second
// call does nothing. Calls made before it are not counted.
void CountGlCalls();
// What was counted since CountGlCalls.
GlCounts GlCallsSoFar();

}  // namespace testing_support
