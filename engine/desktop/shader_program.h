#pragma once
// A linked OpenGL shader program made from vertex and fragment source; both stages
// get the build's GLSL_PRELUDE (gl.h) before their own source. The locations of its
// active uniforms are found once, when it links, so that setting one asks GL nothing.
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/desktop/gl.h"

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

  void Use() const { glUseProgram(m_program); }
  // The location of an active uniform (an array's first element by its bare name), or
  // -1, which GL's setters ignore, for a name the program does not use.
  GLint Uniform(const char* name) const;
  void Set(const char* name, const glm::mat4& value) const;
  void Set(const char* name, const glm::mat3& value) const;
  void Set(const char* name, const glm::vec4& value) const;
  void Set(const char* name, const glm::vec3& value) const;
  void Set(const char* name, const glm::vec2& value) const;
  void Set(const char* name, float value) const;
  void Set(const char* name, int value) const;

 private:
  void FindUniforms();

  struct UniformLocation {
    std::string name;
    GLint location;
  };
  GLuint m_program = 0;
  std::vector<UniformLocation> m_uniforms;
};

}  // namespace engine::desktop
