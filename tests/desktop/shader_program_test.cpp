// A shader program finds its uniforms' locations once, when it links: each one a
// setter uses is the location GL gives for that name, an array's first element is
// found by its bare name, and a name the program does not use reads as -1. A value
// reaches GL only when it differs from the one the uniform holds.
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
    engine::desktop::GlState state;
    engine::desktop::ShaderProgram program("probe", VERTEX, FRAGMENT);
    GLint id = 0;
    program.Use(state);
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

TEST_F(ShaderProgramTest, AValueReachesGlOnlyWhenItDiffersFromTheOneHeld) {
  MakeCamera({0, 0, -10});
  bool checked = false;
  RunWindow(1, [&](engine::Engine&) {
    engine::desktop::GlState state;
    engine::desktop::ShaderProgram program("probe", VERTEX, FRAGMENT);
    program.Use(state);
    GLint id = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &id);
    const auto read = [&](const char* name, int component) {
      GLfloat values[4] = {};
      glGetUniformfv(static_cast<GLuint>(id), program.Uniform(name), values);
      return values[component];
    };
    // Each step sets a value through the program, then writes one behind its back: a
    // value set again reads as the one written behind its back, a changed one lands.
    struct Step {
      const char* what;
      float gain;
      glm::vec4 color;
      float gainRead;
      float colorRead;  // its last component
    };
    const Step steps[] = {
        {"first values land", 0.25f, {1, 2, 3, 4}, 0.25f, 4.0f},
        {"the same values are not sent", 0.25f, {1, 2, 3, 4}, -1.0f, -1.0f},
        {"a changed gain lands, the same colour is not sent", 0.5f, {1, 2, 3, 4}, 0.5f, -1.0f},
        {"a colour changed in one component lands", 0.5f, {1, 2, 3, 5}, -1.0f, 5.0f},
        {"a value set before lands again once changed since", 0.25f, {1, 2, 3, 4}, 0.25f, 4.0f},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      program.Set("uGain", step.gain);
      program.Set("uColor", step.color);
      EXPECT_EQ(read("uGain", 0), step.gainRead);
      EXPECT_EQ(read("uColor", 3), step.colorRead);
      glUniform1f(program.Uniform("uGain"), -1.0f);
      glUniform4f(program.Uniform("uColor"), -1.0f, -1.0f, -1.0f, -1.0f);
    }
    checked = true;
  });
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace desktop_testing
