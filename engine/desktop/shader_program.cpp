/*
 * Compiles and links a vertex and a fragment shader, lists the program's active uniforms, and
 * uploads uniform values only when their bytes change. The constructor fills m_uniforms once; each
 * setter then goes through Changed, which finds the slot by name and records the new bytes before
 * the setter calls GL. The glUniform calls write to the program in use, so Use must come before
 * Set: otherwise the slot would hold a value this program never received.
 */
#include "engine/desktop/shader_program.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine::desktop {

namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the terminating null and is 0 when there is no log; the one zeroed byte
  // kept for that case makes the result an empty string.
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data())
          : glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.data();
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  const std::array<const char*, 2> parts{GLSL_PRELUDE, source};
  // GL joins the two strings in order; the null lengths mean that each ends at its null character.
  glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log has to be read before the shader that holds it is deleted.
    const std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw ShaderError("shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                      ") does not compile: " + log);
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = 0;
  try {
    fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    // No destructor runs for a constructor that throws, so the finished vertex shader is released
    // here.
    glDeleteShader(vertex);
    throw;
  }
  m_program = glCreateProgram();
  glAttachShader(m_program, vertex);
  glAttachShader(m_program, fragment);
  glLinkProgram(m_program);
  // Deleting an attached shader only marks it; GL frees it when the program that holds it is
  // deleted.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = InfoLog(m_program, true);
    glDeleteProgram(m_program);
    throw ShaderError("shader '" + name + "' does not link: " + log);
  }
  FindUniforms();
}

void ShaderProgram::FindUniforms() {
  GLint count = 0;
  GLint longest = 0;
  glGetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(m_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
  // The longest length includes the terminating null, while the length returned for each name
  // below does not.
  std::vector<char> name(static_cast<std::size_t>(std::max(longest, 1)), '\0');
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(m_program, static_cast<GLuint>(i), longest, &length, &size, &type, name.data());
    std::string found(name.data(), static_cast<std::size_t>(length));
    // GL names an array by its first element; the code sets it by its bare name.
    if (found.size() > 3 && found.compare(found.size() - 3, 3, "[0]") == 0) found.resize(found.size() - 3);
    const GLint location = glGetUniformLocation(m_program, found.c_str());
    // Active uniforms without a location of their own, such as members of a uniform block, are
    // left out, so setting them by name does nothing.
    if (location >= 0) m_uniforms.push_back({std::move(found), location, {}});
  }
}

GLint ShaderProgram::Uniform(const char* name) const {
  for (const UniformSlot& uniform : m_uniforms)
    if (uniform.name == name) return uniform.location;
  return -1;
}

// The comparison is by bytes: 0.0f and -0.0f count as different. A slot starts with no bytes, so
// its first value goes to GL even when it is zero. Size counts too: after four vec4 (64 bytes),
// setting the first two (32 bytes) uploads again, and GL keeps the other two elements as they
// were.
const ShaderProgram::UniformSlot* ShaderProgram::Changed(const char* name, const void* value, std::size_t size) {
  for (UniformSlot& uniform : m_uniforms) {
    if (uniform.name != name) continue;
    const auto* bytes = static_cast<const unsigned char*>(value);
    if (uniform.value.size() == size && std::memcmp(uniform.value.data(), bytes, size) == 0) return nullptr;
    uniform.value.assign(bytes, bytes + size);
    return &uniform;
  }
  return nullptr;
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(m_program); }

void ShaderProgram::Set(const char* name, const glm::mat4& value) {
  // GL_FALSE means no transposing: glm stores matrices by column, as GL expects.
  if (const UniformSlot* u = Changed(name, &value, sizeof(value)))
    glUniformMatrix4fv(u->location, 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const glm::mat3& value) {
  if (const UniformSlot* u = Changed(name, &value, sizeof(value)))
    glUniformMatrix3fv(u->location, 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const glm::vec4& value) {
  if (const UniformSlot* u = Changed(name, &value, sizeof(value))) glUniform4fv(u->location, 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const glm::vec3& value) {
  if (const UniformSlot* u = Changed(name, &value, sizeof(value))) glUniform3fv(u->location, 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const glm::vec2& value) {
  if (const UniformSlot* u = Changed(name, &value, sizeof(value))) glUniform2fv(u->location, 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, float value) {
  if (const UniformSlot* u = Changed(name, &value, sizeof(value))) glUniform1f(u->location, value);
}
// Also sets samplers, whose value is a texture unit. The argument's type picks the overload, 1
// coming here and 1.0f going to the float one, and it must match the uniform: GL rejects
// glUniform1i on a float.
void ShaderProgram::Set(const char* name, int value) {
  if (const UniformSlot* u = Changed(name, &value, sizeof(value))) glUniform1i(u->location, value);
}
void ShaderProgram::Set(const char* name, std::span<const glm::vec4> values) {
  if (const UniformSlot* u = Changed(name, values.data(), values.size_bytes()))
    glUniform4fv(u->location, static_cast<GLsizei>(values.size()), glm::value_ptr(values.front()));
}

}  // namespace engine::desktop
