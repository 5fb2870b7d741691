#include "gl_call_counter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include "engine/desktop/gl.h"

namespace testing_support {

namespace {

GlCounts g_counts;

// Entry points that send pixels or vertices to the GPU.
constexpr std::array<const char*, 6> UPLOADS{"glBufferData",    "glBufferSubData", "glTexImage2D",
                                             "glTexSubImage2D", "glTexImage3D",    "glTexSubImage3D"};

// The counting function in front of one of epoxy's entry points. Epoxy resolves an
// entry point on its first call, and writes the driver's function over it only while
// the entry point still holds its own resolving function: so the counting function
// hands the entry point back for the call and puts itself in front again after it.
template <auto* Slot, class Function = std::remove_pointer_t<std::remove_reference_t<decltype(*Slot)>>>
struct Counted;

template <auto* Slot, class Result, class... Arguments>
struct Counted<Slot, Result(Arguments...)> {
  static inline Result (*next)(Arguments...) = nullptr;
  static inline std::uint64_t* extra = nullptr;
  // Sees the arguments of every call (the draws count their triangles).
  static inline void (*tally)(Arguments...) = nullptr;

  static Result Call(Arguments... arguments) {
    ++g_counts.calls;
    if (extra) ++*extra;
    if (tally) tally(arguments...);
    Result (*const target)(Arguments...) = next;
    *Slot = target;
    if constexpr (std::is_void_v<Result>) {
      target(arguments...);
      StayInFront();
    } else {
      Result result = target(arguments...);
      StayInFront();
      return result;
    }
  }
  static void StayInFront() {
    if (*Slot == &Call) return;
    next = *Slot;
    *Slot = &Call;
  }
  static void Install(const char* name) {
    const auto named = [&](const char* other) { return std::strcmp(name, other) == 0; };
    if (std::any_of(UPLOADS.begin(), UPLOADS.end(), named)) extra = &g_counts.uploads;
    if (named("glGetUniformLocation")) extra = &g_counts.uniformLookups;
    StayInFront();
  }
};

void CountDraw(GLsizei vertices) {
  ++g_counts.drawCalls;
  g_counts.triangles += static_cast<std::uint64_t>(vertices / 3);
}

}  // namespace

GlCounts GlCounts::operator-(const GlCounts& earlier) const {
  return {calls - earlier.calls, uploads - earlier.uploads, uniformLookups - earlier.uniformLookups,
          drawCalls - earlier.drawCalls, triangles - earlier.triangles};
}

void CountGlCalls() {
  static bool installed = false;
  if (installed) return;
  installed = true;
#define WINGLINE_GL(name) Counted<&epoxy_##name>::Install(#name);
#include "gl_entry_points.inc"
#undef WINGLINE_GL
  Counted<& epoxy_glDrawArrays>::tally = [](GLenum, GLint, GLsizei count) { CountDraw(count); };
  Counted<& epoxy_glDrawElements>::tally = [](GLenum, GLsizei count, GLenum, const void*) { CountDraw(count); };
}

GlCounts GlCallsSoFar() { return g_counts; }

}  // namespace testing_support
