#pragma once
// Textures of UI sprites by name: NAME.png in the assets' textures folder, loaded on
// first use. A name that is not a plain relative name, or a missing or unreadable
// file, gives no texture (the image shows its colour alone) and one warning.
#include <filesystem>
#include <map>
#include <string>

#include "engine/desktop/gl_state.h"

namespace engine::desktop {

class SpriteTextures {
 public:
  // Textures are made through gl, which must outlive them.
  SpriteTextures(std::filesystem::path folder, GlState& gl) : m_folder(std::move(folder)), m_gl(gl) {}
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The texture, or 0.
  GLuint Get(const std::string& name);

  // Letters, digits, '_', '-', '.' and '/' between non-empty parts other than "." and "..".
  static bool IsPlainName(const std::string& name);

 private:
  GLuint Load(const std::string& name);

  std::filesystem::path m_folder;
  GlState& m_gl;
  std::map<std::string, GLuint> m_textures;
};

}  // namespace engine::desktop
