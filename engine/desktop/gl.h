#pragma once
// The OpenGL API the backend draws with: desktop OpenGL 3.3 core through epoxy, or
// OpenGL ES 3.0 (WebGL 2) in the browser build. Every file of the backend includes
// this header instead of a GL header of its own, so both builds share one renderer.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::desktop {

// The first lines of every shader: the language version and, for GLSL ES, the default
// precisions (shadow samplers have none of their own there). Shader sources start after it and use the common subset of
// GLSL 3.30 and GLSL ES 3.00.
#ifdef __EMSCRIPTEN__
inline constexpr char GLSL_PRELUDE[] =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
// The version line Dear ImGui's OpenGL backend writes into its own shaders.
inline constexpr char GLSL_VERSION_LINE[] = "#version 300 es";
#else
inline constexpr char GLSL_PRELUDE[] = "#version 330 core\n";
inline constexpr char GLSL_VERSION_LINE[] = "#version 330 core";
#endif

}  // namespace engine::desktop
