// A shader program finds its uniforms' locations once, when it links: each one a
// setter uses is the location GL gives for that name, an array's first element is
// found by its bare name, and a name the program does not use reads as -1.
#include <gtest/gtest.h>

#include "engine/desktop/shader_program.h"
#include "window_fixture.h"

namespace desktop_testing {
namespace {

using ShaderProgramTest = WindowTest;

constexpr const char* VERTEX = R"(
uniform mat4 uModel;
uniform vec2 uOffsets[3];
in vec3 aPosition;
void main() { gl_Position = uModel * vec4(aPosition.xy + uOffsets[0] + uOffsets[2], aPosition.z, 1.0); }
)";
constexpr const char* FRAGMENT = R"(
uniform vec4 uColor;
uniform float uGain;
out vec4 fragColor;
void main() { fragColor = uColor * uGain; }
)";

TEST_F(ShaderProgramTest, FindsEveryUniformOnceAndSetsItWhereGlHasIt) {
  MakeCamera({0, 0, -10});
  bool checked = false;
  RunWindow(1, [&](engine::Engine&) {
    const engine::desktop::ShaderProgram program("probe", VERTEX, FRAGMENT);
    GLint id = 0;
    program.Use();
    glGetIntegerv(GL_CURRENT_PROGRAM, &id);
    const auto gl = [&](const char* name) { return glGetUniformLocation(static_cast<GLuint>(id), name); };
    for (const char* name : {"uModel", "uColor", "uGain", "uOffsets"}) {
      SCOPED_TRACE(name);
      EXPECT_GE(program.Uniform(name), 0);
      EXPECT_EQ(program.Uniform(name), gl(name));
    }
    EXPECT_EQ(program.Uniform("uOffsets"), gl("uOffsets[0]"));
    EXPECT_EQ(program.Uniform("uMissing"), -1);
    // A value set by name lands in the uniform of that name.
    program.Set("uGain", 0.25f);
    program.Set("uColor", glm::vec4(1, 2, 3, 4));
    GLfloat gain = 0;
    GLfloat color[4] = {};
    glGetUniformfv(static_cast<GLuint>(id), gl("uGain"), &gain);
    glGetUniformfv(static_cast<GLuint>(id), gl("uColor"), color);
    EXPECT_EQ(gain, 0.25f);
    EXPECT_EQ(color[2], 3.0f);
    checked = true;
  });
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace desktop_testing
