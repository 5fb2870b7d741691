/*
 * Turns a sprite name into a GL texture and remembers the answer, failures included. Get looks in
 * m_textures first and calls Load only for a name it has not met; Load checks the name, decodes
 * the file with stb_image and uploads the pixels. Textures live until the destructor, so a file
 * changed on disk after its first use is not read again.
 */
#include "engine/desktop/sprite_textures.h"

#include <stb_image.h>
#include <cctype>
#include <sstream>

#include "engine/core/log.h"

namespace engine::desktop {

SpriteTextures::~SpriteTextures() {
  for (const auto& [name, texture] : m_textures) {
    // Names that failed to load are kept as 0 and own no texture.
    if (!texture) continue;
    m_gl.ForgetName(texture);
    glDeleteTextures(1, &texture);
  }
}

bool SpriteTextures::IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  std::stringstream parts(name);
  std::string part;
  int count = 0;
  while (std::getline(parts, part, '/')) {
    ++count;
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  }
  // getline yields no empty part after a trailing slash, so "ui/" passes the loop as "ui" and is
  // refused here; "/ui" already fails on its empty first part.
  return count > 0 && name.back() != '/';
}

GLuint SpriteTextures::Get(const std::string& name) {
  auto found = m_textures.find(name);
  if (found != m_textures.end()) return found->second;
  const GLuint texture = Load(name);
  // A 0 is stored too, which keeps a bad name from reaching the disk and the log every frame.
  m_textures.emplace(name, texture);
  return texture;
}

GLuint SpriteTextures::Load(const std::string& name) {
  if (!IsPlainName(name)) {
    Log::Warning("sprite '" + name + "' is not a plain texture name; the image shows its colour only");
    return 0;
  }
  const std::filesystem::path file = m_folder / (name + ".png");
  int width = 0, height = 0, channels = 0;
  // The 4 asks for RGBA whatever the file holds, to match the upload below; channels only receives
  // the file's own count.
  stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    Log::Warning("sprite '" + name + "': " + file.string() + " cannot be read (" + (reason ? reason : "unknown") +
                 "); the image shows its colour only");
    return 0;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  m_gl.BindTexture(0, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  stbi_image_free(pixels);
  return texture;
}

}  // namespace engine::desktop
