#pragma once
// Draws the user interface on top of the world: per canvas, its rectangles, images and
// texts in order (styled by ui_style.h), then the canvas's lines.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/desktop/font_atlas.h"
#include "engine/desktop/line_pass.h"
#include "engine/desktop/shader_program.h"
#include "engine/desktop/sprite_textures.h"
#include "engine/desktop/stream_geometry.h"
#include "engine/desktop/text_layout.h"
#include "engine/desktop/ui_style.h"
#include "engine/ui/ui_draw_list.h"

namespace engine::desktop {

class UIPass {
 public:
  // Throws FontError when the font cannot be used.
  UIPass(DrawStats& stats, const std::filesystem::path& fontFile, const std::filesystem::path& texturesFolder);

  void BeginFrame(int screenWidth, int screenHeight);
  void Draw(const CanvasDrawList& list, LinePass& lines);

 private:
  void DrawBox(const BoxStyle& style, const Color& color, GLuint texture);
  void DrawShadow(const BoxStyle& style);
  void DrawText(const UIDrawItem& item, const ScreenRect& rect, float scale);
  void DrawGlyphs(const FontAtlas& font, const std::vector<PlacedGlyph>& glyphs, glm::vec2 offset, const Color& color);
  // The glyphs of a text laid out in rect, from the texts laid out in the frame before
  // when one is the same.
  const std::vector<PlacedGlyph>& LaidOut(const UIDrawItem& item, const ScreenRect& rect, const FontAtlas& font);

  // A text as laid out, kept while it is drawn in every frame.
  struct LaidOutText {
    std::string text;
    ScreenRect rect;
    TextAlignment alignment;
    float fontSize;
    std::vector<PlacedGlyph> glyphs;
    bool drawn;  // in the frame under way
  };

  ShaderProgram m_boxShader;
  ShaderProgram m_textShader;
  StreamGeometry m_boxQuad;
  StreamGeometry m_glyphQuads;
  FontCache m_fonts;
  SpriteTextures m_sprites;
  glm::vec2 m_screen{1.0f};
  std::vector<LaidOutText> m_texts;
  // Kept for their storage: the glyph quads of one text, and the pressed buttons of a list.
  std::vector<float> m_glyphFloats;
  std::vector<std::pair<ScreenRect, float>> m_pressed;
};

}  // namespace engine::desktop
