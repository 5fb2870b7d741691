#pragma once
// A linked OpenGL shader program made from vertex and fragment source; both stages
// get the build's GLSL_PRELUDE (gl.h) before their own source. The locations of its
// active uniforms are found once, when it links, so that setting one asks GL nothing;
// and each uniform keeps the value last set, so that setting the same value again
// reaches GL not at all. Values are set only through the setters, on the program in
// use.
#include <glm/glm.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/desktop/gl.h"
#include "engine/desktop/gl_state.h"

namespace engine::desktop {

// A shader that does not compile or link; the message holds the driver's log.
class ShaderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ShaderProgram {
 public:
  // name appears in error messages. Throws ShaderError.
  ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use(GlState& gl) const { gl.UseProgram(m_program); }
  // The location of an active uniform (an array's first element by its bare name), or
  // -1, which GL's setters ignore, for a name the program does not use.
  GLint Uniform(const char* name) const;
  void Set(const char* name, const glm::mat4& value);
  void Set(const char* name, const glm::mat3& value);
  void Set(const char* name, const glm::vec4& value);
  void Set(const char* name, const glm::vec3& value);
  void Set(const char* name, const glm::vec2& value);
  void Set(const char* name, float value);
  void Set(const char* name, int value);
  // A vec4 array from its first element on.
  void Set(const char* name, std::span<const glm::vec4> values);

 private:
  void FindUniforms();

  struct UniformSlot {
    std::string name;
    GLint location;
    // The value last set, as its bytes; none before the first.
    std::vector<unsigned char> value;
  };
  // The uniform of that name when value differs from the one it holds, which it then
  // holds; nullptr when the program has no such uniform or already holds value.
  const UniformSlot* Changed(const char* name, const void* value, std::size_t size);

  GLuint m_program = 0;
  std::vector<UniformSlot> m_uniforms;
};

}  // namespace engine::desktop
