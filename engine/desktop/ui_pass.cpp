/*
 * Turns the frame's canvas lists into quads and draws them in list order, with one shader for
 * boxes, shadows and glyphs. BeginFrame sets the screen size and ages the cached text layouts, so
 * it belongs before each frame's Draw. Draw first walks the lists: AddList styles the items, and
 * the other Add methods end in AddQuad, which appends vertices to m_floats and groups them into
 * m_runs. After a single upload, a second walk draws each canvas's runs and then its lines.
 */
#include "engine/desktop/ui_pass.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine::desktop {

namespace {

// Per quad (flat): its box's corners and radii, its colour, and how it is drawn.
const char* const UI_VERTEX = R"(
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aBox;
layout(location = 3) in vec4 aRadii;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aLook;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vBox;
flat out vec4 vRadii;
flat out vec4 vColor;
flat out vec4 vLook;
void main() {
  vUv = aUv;
  vBox = aBox;
  vRadii = aRadii;
  vColor = aColor;
  vLook = aLook;
  gl_Position = vec4(aPixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A glyph's coverage from the font's atlas; or a rounded rectangle by its distance
// field: anti-aliased edges, or a soft shadow.
const char* const UI_FRAGMENT = R"(
in vec2 vUv;
flat in vec4 vBox;    // min xy, max xy
flat in vec4 vRadii;  // per corner: bottom-left, bottom-right, top-right, top-left
flat in vec4 vColor;
flat in vec4 vLook;   // kind (0 box, 1 box's shadow, 2 glyph), sheen, shadow blur, textured
uniform sampler2D uTexture;
uniform sampler2D uAtlas;
out vec4 fragColor;
float RoundedBox(vec2 p) {
  vec2 halfSize = (vBox.zw - vBox.xy) * 0.5;
  vec2 d = p - (vBox.xy + vBox.zw) * 0.5;
  float r = d.x < 0.0 ? (d.y < 0.0 ? vRadii.x : vRadii.w) : (d.y < 0.0 ? vRadii.y : vRadii.z);
  vec2 q = abs(d) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  if (vLook.x > 1.5) {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
    return;
  }
  vec2 p = gl_FragCoord.xy;
  float d = RoundedBox(p);
  if (vLook.x > 0.5) {
    float a = 1.0 - smoothstep(-vLook.z, vLook.z, d);
    fragColor = vec4(0.0, 0.0, 0.0, vColor.a * a * a);
    return;
  }
  float coverage = clamp(0.5 - d, 0.0, 1.0);
  vec2 uv = (p - vBox.xy) / max(vBox.zw - vBox.xy, vec2(1.0));
  vec4 color = vColor;
  if (vLook.w > 0.5) color *= texture(uTexture, vec2(uv.x, 1.0 - uv.y));
  color.rgb *= 1.0 + vLook.y * (uv.y * 2.0 - 1.0);
  fragColor = vec4(color.rgb, color.a * coverage);
}
)";

// The units the sprites and the font's atlases are sampled from.
constexpr int SPRITE_UNIT = 0;
// A unit apart from the sprites' lets one run hold both an image and text.
constexpr int ATLAS_UNIT = 1;
// The fragment shader tells these apart by thresholds: above 1.5 is a glyph, above 0.5 a shadow,
// the rest a box.
constexpr float BOX = 0.0f, SHADOW = 1.0f, GLYPH = 2.0f;

// The corners of rect grown by margin, without texture coordinates.
std::array<glm::vec4, 6> QuadAround(const ScreenRect& rect, float margin) {
  const glm::vec2 a = rect.min - margin, b = rect.max + margin;
  return {{{a.x, a.y, 0, 0}, {b.x, a.y, 0, 0}, {b.x, b.y, 0, 0}, {a.x, a.y, 0, 0}, {b.x, b.y, 0, 0}, {a.x, b.y, 0, 0}}};
}

// Touching edges count as inside, so a label exactly as large as its button still goes down with
// it.
bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

// Whether a run that samples have (0: nothing yet) can also take a quad that samples want.
bool Fits(GLuint have, GLuint want) { return want == 0 || have == 0 || have == want; }

}  // namespace

UIPass::UIPass(GlState& gl, const std::filesystem::path& fontFile, const std::filesystem::path& texturesFolder)
    : m_gl(gl),
      m_shader("ui", UI_VERTEX, UI_FRAGMENT),
      m_quads(gl, {2, 2, 4, 4, 4, 4}),
      m_fonts(fontFile, gl),
      m_sprites(texturesFolder, gl) {}

void UIPass::BeginFrame(int screenWidth, int screenHeight) {
  // The vertex shader divides by this size, so a window of 0 pixels must not reach it.
  m_screen = {static_cast<float>(std::max(screenWidth, 1)), static_cast<float>(std::max(screenHeight, 1))};
  m_fonts.Trim();
  // Texts no longer drawn are forgotten; the others wait to be drawn again.
  std::erase_if(m_texts, [](const LaidOutText& t) { return !t.drawn; });
  // Each entry can now be claimed once in the new frame; one still unclaimed at the next
  // BeginFrame is erased.
  for (LaidOutText& t : m_texts) t.drawn = false;
}

// Claims a layout left from the frame before, or makes a new one. Entries already drawn this frame
// are passed over, so two identical texts in the same place hold an entry each. The rectangle is
// part of the match, so a text that moves is laid out again. The result refers into m_texts, which
// a later call may reallocate: use it up before asking for another text.
const std::vector<PlacedGlyph>& UIPass::LaidOut(const UIDrawItem& item, const ScreenRect& rect, const FontAtlas& font) {
  for (LaidOutText& t : m_texts)
    if (!t.drawn && t.text == item.text && t.rect == rect && t.alignment == item.alignment &&
        t.fontSize == item.fontSize) {
      t.drawn = true;
      return t.glyphs;
    }
  m_texts.push_back(
      {item.text, rect, item.alignment, item.fontSize, LayoutText(item.text, rect, item.alignment, font), true});
  return m_texts.back().glyphs;
}

void UIPass::AddQuad(std::size_t list, const std::array<glm::vec4, 6>& corners, const QuadLook& look) {
  // Only the last run can be joined, since reaching further back would change the drawing order. A
  // plain box, an image with sprite 5 and glyphs from atlas 7 share one run; an image with sprite
  // 6 after them starts the next.
  const bool joins = !m_runs.empty() && m_runs.back().list == list && Fits(m_runs.back().sprite, look.sprite) &&
                     Fits(m_runs.back().atlas, look.atlas);
  // The run's first counts vertices, not floats: at 20 floats a vertex, 240 floats already held
  // give 12.
  if (!joins)
    m_runs.push_back(
        {list, static_cast<GLint>(m_floats.size() / static_cast<std::size_t>(m_quads.VertexFloats())), 0, 0, 0});
  Run& run = m_runs.back();
  run.count += 6;
  // A quad without a texture leaves the run's own in place; writing 0 here would let a quad with
  // another sprite join later.
  if (look.sprite) run.sprite = look.sprite;
  if (look.atlas) run.atlas = look.atlas;
  // Told per quad, because a plain box may share its run with an image and must not take on its
  // sprite.
  const float textured = look.sprite ? 1.0f : 0.0f;
  for (const glm::vec4& c : corners)
    m_floats.insert(m_floats.end(), {c.x,
                                     c.y,
                                     c.z,
                                     c.w,
                                     look.box.min.x,
                                     look.box.min.y,
                                     look.box.max.x,
                                     look.box.max.y,
                                     look.radii.x,
                                     look.radii.y,
                                     look.radii.z,
                                     look.radii.w,
                                     look.color.r,
                                     look.color.g,
                                     look.color.b,
                                     look.color.a,
                                     look.kind,
                                     look.sheen,
                                     look.blur,
                                     textured});
}

void UIPass::AddShadow(std::size_t list, const BoxStyle& style) {
  QuadLook look;
  look.box = {style.rect.min + style.shadowOffset, style.rect.max + style.shadowOffset};
  look.radii = style.cornerRadii;
  look.color = {0.0f, 0.0f, 0.0f, style.shadowAlpha};
  look.kind = SHADOW;
  // The shader fades from -blur to blur with smoothstep, which is undefined when both ends are
  // equal, as they would be at 0.
  look.blur = std::max(style.shadowBlur, 0.5f);
  AddQuad(list, QuadAround(look.box, style.shadowBlur), look);
}

void UIPass::AddBox(std::size_t list, const BoxStyle& style, const Color& color, GLuint texture) {
  QuadLook look;
  look.box = style.rect;
  look.radii = style.cornerRadii;
  look.color = color;
  look.kind = BOX;
  look.sheen = style.sheen;
  look.sprite = texture;
  // Coverage is 0.5 on the box's edge and reaches 0 half a pixel outside it, so one pixel of
  // margin holds the whole soft edge.
  AddQuad(list, QuadAround(style.rect, 1.0f), look);
}

void UIPass::AddGlyphs(std::size_t list, const FontAtlas& font, const std::vector<PlacedGlyph>& glyphs,
                       glm::vec2 offset, const Color& color) {
  QuadLook look;
  look.color = color;
  // The box and radii keep their defaults: the shader returns for a glyph before it reads them.
  look.kind = GLYPH;
  look.atlas = font.Texture();
  GlyphQuad q;
  for (const PlacedGlyph& glyph : glyphs) {
    if (!font.Quad(glyph.codepoint, glyph.pen + offset, q)) continue;
    // Texture rows run downwards: the quad's top edge takes uvMin.y.
    AddQuad(list,
            {{{q.min.x, q.min.y, q.uvMin.x, q.uvMax.y},
              {q.max.x, q.min.y, q.uvMax.x, q.uvMax.y},
              {q.max.x, q.max.y, q.uvMax.x, q.uvMin.y},
              {q.min.x, q.min.y, q.uvMin.x, q.uvMax.y},
              {q.max.x, q.max.y, q.uvMax.x, q.uvMin.y},
              {q.min.x, q.max.y, q.uvMin.x, q.uvMin.y}}},
            look);
  }
}

void UIPass::AddText(std::size_t list, const UIDrawItem& item, const ScreenRect& rect, float scale) {
  if (item.text.empty() || item.fontSize <= 0.0f || item.color.a <= 0.0f) return;
  const FontAtlas& font = m_fonts.AtSize(item.fontSize);
  const std::vector<PlacedGlyph>& glyphs = LaidOut(item, rect, font);
  if (TextWantsShadow(item.color)) {
    // Three pixels at scale 1; at scale 0.25 the 0.75 is raised to 1, so the shadow still shows.
    // With y up, the negative offset puts it below the text, and its alpha follows the text's so
    // that both fade together.
    const float drop = std::max(1.0f, 3.0f * scale);
    AddGlyphs(list, font, glyphs, {0.0f, -drop}, {0.0f, 0.0f, 0.0f, 0.3f * item.color.a});
  }
  // Drawn after the shadow so as to cover it, from the same layout with another offset.
  AddGlyphs(list, font, glyphs, {0.0f, 0.0f}, item.color);
}

void UIPass::AddList(std::size_t index, const CanvasDrawList& list) {
  const Canvas* canvas = list.canvas.Get();
  // Draw skips a list without a canvas in the same way, so no run is left waiting for it.
  if (!canvas) return;
  const ScreenRect canvasRect = canvas->PixelRect();
  // What sits on a pressed button goes down with it.
  std::vector<std::pair<ScreenRect, float>>& pressed = m_pressed;
  pressed.clear();
  for (const UIDrawItem& item : list.items) {
    float drop = 0.0f;
    // Only buttons met earlier in the list are known here, so a button must come before what sits
    // on it. With several around an item the last one's shift counts; shifts are not added up.
    for (const auto& [rect, shift] : pressed)
      if (Inside(item.rect, rect)) drop = shift;
    if (item.kind == UIDrawKind::Text) {
      ScreenRect rect = item.rect;
      rect.min.y -= drop;
      rect.max.y -= drop;
      AddText(index, item, rect, list.scaleFactor);
      continue;
    }
    // Skipped before the press is recorded, so a fully transparent pressed button does not move
    // its contents.
    if (item.color.a <= 0.0f) continue;
    BoxStyle style = StyleFor(item, canvasRect, list.scaleFactor);
    // Recorded after this item's own drop was looked up, so a button is not lowered twice. A
    // button whose rectangle starts at y 100 and whose styled box starts at 96 passes on a shift
    // of 4.
    if (item.pressed) pressed.emplace_back(item.rect, item.rect.min.y - style.rect.min.y);
    style.rect.min.y -= drop;
    style.rect.max.y -= drop;
    const GLuint texture = item.sprite.empty() ? 0 : m_sprites.Get(item.sprite);
    if (style.shadow) AddShadow(index, style);
    AddBox(index, style, item.color, texture);
  }
}

void UIPass::Draw(const std::vector<CanvasDrawList>& lists, LinePass& lines) {
  m_floats.clear();
  m_runs.clear();
  for (std::size_t i = 0; i < lists.size(); ++i) AddList(i, lists[i]);
  m_quads.Upload(m_floats);
  // One iterator serves all the lists: AddList ran in index order and a run never spans two lists,
  // so the runs already lie sorted by list.
  auto run = m_runs.begin();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    const Canvas* canvas = lists[i].canvas.Get();
    if (!canvas) continue;
    // Set anew for each canvas, because the lines of the canvas before were drawn in between by
    // another pass.
    m_gl.Set(GL_DEPTH_TEST, false);
    m_gl.Set(GL_CULL_FACE, false);
    m_gl.Set(GL_BLEND, true);
    m_gl.AlphaBlending();
    m_shader.Use(m_gl);
    m_shader.Set("uScreen", m_screen);
    m_shader.Set("uTexture", SPRITE_UNIT);
    m_shader.Set("uAtlas", ATLAS_UNIT);
    for (; run != m_runs.end() && run->list == i; ++run) {
      if (run->sprite) m_gl.BindTexture(SPRITE_UNIT, run->sprite);
      if (run->atlas) m_gl.BindTexture(ATLAS_UNIT, run->atlas);
      m_quads.Draw(run->first, run->count);
    }
    // The lines lie over their own canvas's quads but under the next canvas.
    lines.DrawCanvasLines(*canvas);
  }
}

}  // namespace engine::desktop
