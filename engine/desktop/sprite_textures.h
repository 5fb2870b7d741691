#pragma once
// Textures of UI sprites by name: NAME.png in the assets' textures folder, loaded on
// first use. A name that is not a plain relative name, or a missing or unreadable
// file, gives no texture (the image shows its colour alone) and one warning.
#include <filesystem>
#include <map>
#include <string>
#include "engine/desktop/gl.h"

namespace engine::desktop {

class SpriteTextures {
 public:
  explicit SpriteTextures(std::filesystem::path folder) : m_folder(std::move(folder)) {}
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
  std::map<std::string, GLuint> m_textures;
};

}  // namespace engine::desktop
