#pragma once
// What a frame asked the GPU to draw: its draw calls and the triangles they carry.
// The GL state (gl_state.h) counts the draws it makes into one record, which the frame
// renderer restarts per frame.
namespace engine::desktop {

struct DrawStats {
  long drawCalls = 0;
  long triangles = 0;

  void Count(long drawnTriangles) {
    ++drawCalls;
    triangles += drawnTriangles;
  }
};

}  // namespace engine::desktop
