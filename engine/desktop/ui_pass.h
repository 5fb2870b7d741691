#pragma once
// Draws the user interface on top of the world: per canvas, its rectangles, images and
// texts in order (styled by ui_style.h), then the canvas's lines. Every box, shadow and
// glyph of the frame is one quad in one vertex buffer, uploaded again only when the
// interface changed, and drawn in as few runs as the textures they show allow.
#include <array>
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
  UIPass(GlState& gl, const std::filesystem::path& fontFile, const std::filesystem::path& texturesFolder);

  void BeginFrame(int screenWidth, int screenHeight);
  // The canvases' lists in drawing order, each canvas's lines after its list.
  void Draw(const std::vector<CanvasDrawList>& lists, LinePass& lines);

 private:
  // A run of quads drawn at once: what they sample, 0 where none of them does.
  struct Run {
    std::size_t list;  // index of the canvas's list
    GLint first;
    GLsizei count;
    GLuint sprite;
    GLuint atlas;
  };
  // What one quad draws, beside its corners.
  struct QuadLook {
    ScreenRect box;
    glm::vec4 radii{0.0f};
    Color color;
    float kind = 0.0f;  // as the shader reads it: 0 a box, 1 a box's shadow, 2 a glyph
    float sheen = 0.0f;
    float blur = 0.0f;
    GLuint sprite = 0;
    GLuint atlas = 0;
  };

  void AddList(std::size_t index, const CanvasDrawList& list);
  void AddBox(std::size_t list, const BoxStyle& style, const Color& color, GLuint texture);
  void AddShadow(std::size_t list, const BoxStyle& style);
  void AddText(std::size_t list, const UIDrawItem& item, const ScreenRect& rect, float scale);
  void AddGlyphs(std::size_t list, const FontAtlas& font, const std::vector<PlacedGlyph>& glyphs, glm::vec2 offset,
                 const Color& color);
  // Six vertices, two triangles, from corners (x, y, u, v each) in drawing order.
  void AddQuad(std::size_t list, const std::array<glm::vec4, 6>& corners, const QuadLook& look);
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

  GlState& m_gl;
  ShaderProgram m_shader;
  StreamGeometry m_quads;
  FontCache m_fonts;
  SpriteTextures m_sprites;
  glm::vec2 m_screen{1.0f};
  std::vector<LaidOutText> m_texts;
  // Kept for their storage: the frame's vertices and runs, and the pressed buttons of a list.
  std::vector<float> m_floats;
  std::vector<Run> m_runs;
  std::vector<std::pair<ScreenRect, float>> m_pressed;
};

}  // namespace engine::desktop
