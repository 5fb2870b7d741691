#pragma once
// The UI font: a TrueType file, and per pixel size a texture atlas of its glyphs baked
// with stb_truetype (Latin-1, general punctuation and the replacement character).
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include <stb_truetype.h>

#include "engine/desktop/gl_state.h"

#include "engine/desktop/text_layout.h"

namespace engine::desktop {

class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FontFace {
 public:
  // Throws FontError when the file is missing or is no font.
  explicit FontFace(const std::filesystem::path& file);
  const stbtt_fontinfo& Info() const { return m_info; }
  const unsigned char* Data() const { return m_data.data(); }

 private:
  std::vector<unsigned char> m_data;
  stbtt_fontinfo m_info{};
};

struct GlyphQuad {
  glm::vec2 min{0.0f};  // screen pixels, y up
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};  // texture coordinates of the top-left and bottom-right corners
  glm::vec2 uvMax{0.0f};
};

class FontAtlas final : public FontMetrics {
 public:
  // Its texture is made through gl, which must outlive it.
  FontAtlas(const FontFace& face, int pixelSize, GlState& gl);
  ~FontAtlas() override;
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  float Advance(char32_t codepoint) const override;
  float Kerning(char32_t left, char32_t right) const override;
  float Ascent() const override { return m_ascent; }
  float Descent() const override { return m_descent; }
  float LineHeight() const override { return m_lineHeight; }

  // The picture of a glyph drawn at pen; false for glyphs without one (spaces).
  bool Quad(char32_t codepoint, glm::vec2 pen, GlyphQuad& out) const;
  GLuint Texture() const { return m_texture; }

 private:
  struct Range {
    char32_t first;
    std::vector<stbtt_packedchar> chars;
  };
  struct Glyph {
    const stbtt_packedchar* chars = nullptr;  // its range's table, or nullptr
    int index = 0;
  };
  Glyph Find(char32_t codepoint) const;

  const FontFace& m_face;
  GlState& m_gl;
  float m_scale = 1.0f;
  float m_ascent = 0.0f;
  float m_descent = 0.0f;
  float m_lineHeight = 0.0f;
  int m_width = 0;
  int m_height = 0;
  std::vector<Range> m_ranges;
  GLuint m_texture = 0;
};

// Atlases by pixel size, made on first use. A few sizes are kept; a window that keeps
// changing size does not pile them up.
class FontCache {
 public:
  FontCache(const std::filesystem::path& file, GlState& gl) : m_face(file), m_gl(gl) {}
  // The atlas stays until the next Trim.
  FontAtlas& AtSize(float pixels);
  // Between frames: lets the atlases go when more sizes than a few are kept.
  void Trim();
  // The system font every desktop has with the fonts-dejavu-core package.
  static std::filesystem::path DefaultFile();

 private:
  static constexpr std::size_t MAX_SIZES = 16;
  FontFace m_face;
  GlState& m_gl;
  std::map<int, std::unique_ptr<FontAtlas>> m_atlases;
};

}  // namespace engine::desktop
