#pragma once
// Draws the user interface on top of the world: per canvas, its rectangles, images and
// texts in order (styled by ui_style.h), then the canvas's lines.
#include <filesystem>

#include "engine/desktop/font_atlas.h"
#include "engine/desktop/line_pass.h"
#include "engine/desktop/shader_program.h"
#include "engine/desktop/sprite_textures.h"
#include "engine/desktop/stream_geometry.h"
#include "engine/desktop/ui_style.h"
#include "engine/ui/ui_draw_list.h"

namespace engine::desktop {

class UIPass {
 public:
  // Throws FontError when the font cannot be used.
  UIPass(const std::filesystem::path& fontFile, const std::filesystem::path& texturesFolder);

  void BeginFrame(int screenWidth, int screenHeight);
  void Draw(const CanvasDrawList& list, LinePass& lines);

 private:
  void DrawBox(const BoxStyle& style, const Color& color, GLuint texture);
  void DrawShadow(const BoxStyle& style);
  void DrawText(const UIDrawItem& item, const ScreenRect& rect, float scale);
  void DrawGlyphs(const FontAtlas& font, const std::vector<PlacedGlyph>& glyphs, glm::vec2 offset, const Color& color);

  ShaderProgram m_boxShader;
  ShaderProgram m_textShader;
  StreamGeometry m_boxQuad;
  StreamGeometry m_glyphQuads;
  FontCache m_fonts;
  SpriteTextures m_sprites;
  glm::vec2 m_screen{1.0f};
};

}  // namespace engine::desktop
