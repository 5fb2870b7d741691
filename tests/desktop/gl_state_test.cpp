// The renderer's GL state: a setting lands in GL, a setting equal to the one held does
// not reach GL again, and after Forget every setting does, whatever changed behind its
// back; a deleted object's name handed out again is bound again. Stream geometry sends
// its vertices again only when they differ from those its buffer holds.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/desktop/gl_state.h"
#include "engine/desktop/shader_program.h"
#include "engine/desktop/stream_geometry.h"
#include "window_fixture.h"

namespace desktop_testing {
namespace {

using GlStateTest = WindowTest;

// For settings of a single integer. A query that GL rejects writes nothing, so the result is then
// 0.
GLint Read(GLenum what) {
  GLint value = 0;
  glGetIntegerv(what, &value);
  return value;
}

TEST_F(GlStateTest, SettingsLandOnceAndAgainAfterForget) {
  MakeCamera({0, 0, -10});
  // Set at the end of the callback and checked after the run; otherwise a window that drew no
  // frame would pass without trying a single expectation.
  bool checked = false;
  RunWindow(1, [&](engine::Engine&) {
    engine::desktop::GlState state;
    engine::desktop::ShaderProgram program("probe", "void main() { gl_Position = vec4(0.0); }",
                                           "out vec4 c;\nvoid main() { c = vec4(1.0); }");
    program.Use(state);
    // The first case binds the program by its raw name, which is read back from GL after Use has
    // made it current.
    const GLint programId = Read(GL_CURRENT_PROGRAM);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    using engine::desktop::GlState;
    // One setting with two ways to change it: set goes through the GlState, behindItsBack straight
    // to GL. The values wanted and behind must differ, or the read could not tell a call that was
    // sent from one that was held back.
    struct Case {
      const char* what;
      std::function<void(GlState&)> set;
      std::function<void()> behindItsBack;
      std::function<GLint()> read;
      GLint wanted;
      GLint behind;
    };
    const std::vector<Case> cases{
        {"program", [&](GlState& s) { s.UseProgram(static_cast<GLuint>(programId)); }, [] { glUseProgram(0); },
         [] { return Read(GL_CURRENT_PROGRAM); }, programId, 0},
        {"blending", [](GlState& s) { s.Set(GL_BLEND, true); }, [] { glDisable(GL_BLEND); },
         [] { return static_cast<GLint>(glIsEnabled(GL_BLEND)); }, GL_TRUE, GL_FALSE},
        {"depth writes", [](GlState& s) { s.DepthMask(false); }, [] { glDepthMask(GL_TRUE); },
         [] { return Read(GL_DEPTH_WRITEMASK); }, GL_FALSE, GL_TRUE},
        {"front face", [](GlState& s) { s.FrontFace(GL_CW); }, [] { glFrontFace(GL_CCW); },
         [] { return Read(GL_FRONT_FACE); }, GL_CW, GL_CCW},
        {"viewport",
         [](GlState& s) {
           s.Viewport({3, 2, 30, 40});
         },
         [] { glViewport(0, 0, 5, 5); },
         [] {
           // GL writes four integers for the viewport, more than Read has room for. The x alone is
           // enough to tell 3 from 0.
           GLint rect[4] = {};
           glGetIntegerv(GL_VIEWPORT, rect);
           return rect[0];
         },
         3, 0},
        {"stencil reference", [](GlState& s) { s.StencilFunc(GL_NOTEQUAL, 7); },
         [] { glStencilFunc(GL_ALWAYS, 0, 0xFF); }, [] { return Read(GL_STENCIL_REF); }, 7, 0},
        {"texture on unit 1", [&](GlState& s) { s.BindTexture(1, texture); },
         [] {
           glActiveTexture(GL_TEXTURE1);
           glBindTexture(GL_TEXTURE_2D, 0);
         },
         [] {
           // Texture bindings belong to a unit, so unit 1 is selected before the query, whichever
           // unit the tested state left active.
           glActiveTexture(GL_TEXTURE1);
           return Read(GL_TEXTURE_BINDING_2D);
         },
         static_cast<GLint>(texture), 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // A fresh state for each case, so nothing held from an earlier one can swallow the first
      // call.
      GlState tested;
      // Moves GL off the wanted value first; otherwise the first expectation could pass on a value
      // GL already had.
      c.behindItsBack();
      c.set(tested);
      EXPECT_EQ(c.read(), c.wanted) << "lands";
      // GL now disagrees with what the state holds. For the viewport, x goes from 3 back to 0, the
      // repeated set is dropped and 0 remains; after Forget the same set brings 3 again.
      c.behindItsBack();
      c.set(tested);
      EXPECT_EQ(c.read(), c.behind) << "not sent again while held";
      tested.Forget();
      c.set(tested);
      EXPECT_EQ(c.read(), c.wanted) << "sent again after Forget";
    }
    glDeleteTextures(1, &texture);
    checked = true;
  });
  EXPECT_TRUE(checked);
}

TEST_F(GlStateTest, ANameDeletedAndHandedOutAgainIsBoundAgain) {
  MakeCamera({0, 0, -10});
  bool checked = false;
  RunWindow(1, [&](engine::Engine&) {
    engine::desktop::GlState state;
    GLuint first = 0, second = 0;
    glGenVertexArrays(1, &first);
    state.BindVertexArray(first);
    // GL may hand out a deleted name again, so second can equal first. If the state still held
    // that name, binding second would look like a repeat and be skipped, while deleting the bound
    // array has already reset GL's binding to 0. If GL picks another number, the expectation holds
    // as well.
    state.ForgetName(first);
    glDeleteVertexArrays(1, &first);
    glGenVertexArrays(1, &second);
    state.BindVertexArray(second);
    EXPECT_EQ(Read(GL_VERTEX_ARRAY_BINDING), static_cast<GLint>(second));
    glDeleteVertexArrays(1, &second);
    checked = true;
  });
  EXPECT_TRUE(checked);
}

TEST_F(GlStateTest, StreamGeometrySendsOnlyVerticesThatChanged) {
  MakeCamera({0, 0, -10});
  bool checked = false;
  RunWindow(1, [&](engine::Engine&) {
    engine::desktop::GlState state;
    engine::desktop::StreamGeometry geometry(state, {2});
    // Reads from whatever buffer is bound to GL_ARRAY_BUFFER, so it relies on Upload leaving the
    // geometry's buffer bound there. Asking for more than the buffer holds is a GL error that
    // leaves the zeros in place, so a buffer that is too small fails the comparison.
    const auto held = [](std::size_t floats) {
      std::vector<float> read(floats, 0.0f);
      glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(floats * sizeof(float)), read.data());
      return read;
    };
    const std::vector<float> first{1, 2, 3, 4, 5, 6};
    geometry.Upload(first);
    EXPECT_EQ(held(first.size()), first);
    // Written behind its back: the same vertices again are not sent.
    const std::vector<float> behind{9, 9, 9, 9, 9, 9};
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(behind.size() * sizeof(float)), behind.data());
    geometry.Upload(first);
    // The nines surviving is the proof: had Upload sent the same six floats again, they would read
    // 1 to 6.
    EXPECT_EQ(held(first.size()), behind);
    // One float changed, or as many more vertices: sent.
    for (const std::vector<float>& changed :
         {std::vector<float>{1, 2, 3, 4, 5, 7}, std::vector<float>{1, 2, 3, 4, 5, 7, 8, 9}}) {
      // The first list differs from the held one in its last float, at equal length, so comparing
      // sizes would miss it. The second begins with the same six floats and adds 8 and 9, so
      // comparing just the old length would miss that.
      geometry.Upload(changed);
      EXPECT_EQ(held(changed.size()), changed);
    }
    checked = true;
  });
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace desktop_testing
