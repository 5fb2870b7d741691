#include "engine/desktop/ui_pass.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine::desktop {

namespace {

const char* const BOX_VERTEX = R"(
layout(location = 0) in vec2 aPixel;
uniform vec2 uScreen;
void main() { gl_Position = vec4(aPixel / uScreen * 2.0 - 1.0, 0.0, 1.0); }
)";

// A rounded rectangle by its distance field: anti-aliased edges, or a soft shadow.
const char* const BOX_FRAGMENT = R"(
uniform vec2 uMin;
uniform vec2 uMax;
uniform vec4 uRadii;
uniform vec4 uColor;
uniform float uSheen;
uniform float uBlur;
uniform int uShadow;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
float RoundedBox(vec2 p) {
  vec2 halfSize = (uMax - uMin) * 0.5;
  vec2 d = p - (uMin + uMax) * 0.5;
  float r = d.x < 0.0 ? (d.y < 0.0 ? uRadii.x : uRadii.w) : (d.y < 0.0 ? uRadii.y : uRadii.z);
  vec2 q = abs(d) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  vec2 p = gl_FragCoord.xy;
  float d = RoundedBox(p);
  if (uShadow != 0) {
    float a = 1.0 - smoothstep(-uBlur, uBlur, d);
    fragColor = vec4(0.0, 0.0, 0.0, uColor.a * a * a);
    return;
  }
  float coverage = clamp(0.5 - d, 0.0, 1.0);
  vec2 uv = (p - uMin) / max(uMax - uMin, vec2(1.0));
  vec4 color = uColor;
  if (uTextured != 0) color *= texture(uTexture, vec2(uv.x, 1.0 - uv.y));
  color.rgb *= 1.0 + uSheen * (uv.y * 2.0 - 1.0);
  fragColor = vec4(color.rgb, color.a * coverage);
}
)";

const char* const TEXT_VERTEX = R"(
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const TEXT_FRAGMENT = R"(
in vec2 vUv;
uniform sampler2D uAtlas;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(uColor.rgb, uColor.a * texture(uAtlas, vUv).r); }
)";

std::array<float, 12> QuadAround(const ScreenRect& rect, float margin) {
  const glm::vec2 a = rect.min - margin, b = rect.max + margin;
  return {a.x, a.y, b.x, a.y, b.x, b.y, a.x, a.y, b.x, b.y, a.x, b.y};
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

}  // namespace

UIPass::UIPass(DrawStats& stats, const std::filesystem::path& fontFile, const std::filesystem::path& texturesFolder)
    : m_boxShader("ui box", BOX_VERTEX, BOX_FRAGMENT),
      m_textShader("ui text", TEXT_VERTEX, TEXT_FRAGMENT),
      m_boxQuad(stats, {2}),
      m_glyphQuads(stats, {2, 2}),
      m_fonts(fontFile),
      m_sprites(texturesFolder) {}

void UIPass::BeginFrame(int screenWidth, int screenHeight) {
  m_screen = {static_cast<float>(std::max(screenWidth, 1)), static_cast<float>(std::max(screenHeight, 1))};
  // Texts no longer drawn are forgotten; the others wait to be drawn again.
  std::erase_if(m_texts, [](const LaidOutText& t) { return !t.drawn; });
  for (LaidOutText& t : m_texts) t.drawn = false;
}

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

void UIPass::DrawShadow(const BoxStyle& style) {
  BoxStyle shadow = style;
  shadow.rect.min += style.shadowOffset;
  shadow.rect.max += style.shadowOffset;
  m_boxShader.Use();
  m_boxShader.Set("uScreen", m_screen);
  m_boxShader.Set("uMin", shadow.rect.min);
  m_boxShader.Set("uMax", shadow.rect.max);
  m_boxShader.Set("uRadii", shadow.cornerRadii);
  m_boxShader.Set("uColor", glm::vec4(0.0f, 0.0f, 0.0f, style.shadowAlpha));
  m_boxShader.Set("uBlur", std::max(style.shadowBlur, 0.5f));
  m_boxShader.Set("uShadow", 1);
  m_boxQuad.DrawTriangles(QuadAround(shadow.rect, style.shadowBlur));
}

void UIPass::DrawBox(const BoxStyle& style, const Color& color, GLuint texture) {
  m_boxShader.Use();
  m_boxShader.Set("uScreen", m_screen);
  m_boxShader.Set("uMin", style.rect.min);
  m_boxShader.Set("uMax", style.rect.max);
  m_boxShader.Set("uRadii", style.cornerRadii);
  m_boxShader.Set("uColor", glm::vec4(color.r, color.g, color.b, color.a));
  m_boxShader.Set("uSheen", style.sheen);
  m_boxShader.Set("uShadow", 0);
  m_boxShader.Set("uTextured", texture ? 1 : 0);
  m_boxShader.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  m_boxQuad.DrawTriangles(QuadAround(style.rect, 1.0f));
}

void UIPass::DrawGlyphs(const FontAtlas& font, const std::vector<PlacedGlyph>& glyphs, glm::vec2 offset,
                        const Color& color) {
  std::vector<float>& floats = m_glyphFloats;
  floats.clear();
  GlyphQuad q;
  for (const PlacedGlyph& glyph : glyphs) {
    if (!font.Quad(glyph.codepoint, glyph.pen + offset, q)) continue;
    // Texture rows run downwards: the quad's top edge takes uvMin.y.
    floats.insert(floats.end(), {q.min.x, q.min.y, q.uvMin.x, q.uvMax.y, q.max.x, q.min.y, q.uvMax.x, q.uvMax.y,
                                 q.max.x, q.max.y, q.uvMax.x, q.uvMin.y, q.min.x, q.min.y, q.uvMin.x, q.uvMax.y,
                                 q.max.x, q.max.y, q.uvMax.x, q.uvMin.y, q.min.x, q.max.y, q.uvMin.x, q.uvMin.y});
  }
  m_textShader.Use();
  m_textShader.Set("uScreen", m_screen);
  m_textShader.Set("uColor", glm::vec4(color.r, color.g, color.b, color.a));
  m_textShader.Set("uAtlas", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, font.Texture());
  m_glyphQuads.DrawTriangles(floats);
}

void UIPass::DrawText(const UIDrawItem& item, const ScreenRect& rect, float scale) {
  if (item.text.empty() || item.fontSize <= 0.0f || item.color.a <= 0.0f) return;
  const FontAtlas& font = m_fonts.AtSize(item.fontSize);
  const std::vector<PlacedGlyph>& glyphs = LaidOut(item, rect, font);
  if (TextWantsShadow(item.color)) {
    const float drop = std::max(1.0f, 3.0f * scale);
    DrawGlyphs(font, glyphs, {0.0f, -drop}, {0.0f, 0.0f, 0.0f, 0.3f * item.color.a});
  }
  DrawGlyphs(font, glyphs, {0.0f, 0.0f}, item.color);
}

void UIPass::Draw(const CanvasDrawList& list, LinePass& lines) {
  const Canvas* canvas = list.canvas.Get();
  if (!canvas) return;
  const ScreenRect canvasRect = canvas->PixelRect();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // What sits on a pressed button goes down with it.
  std::vector<std::pair<ScreenRect, float>>& pressed = m_pressed;
  pressed.clear();
  for (const UIDrawItem& item : list.items) {
    float drop = 0.0f;
    for (const auto& [rect, shift] : pressed)
      if (Inside(item.rect, rect)) drop = shift;
    if (item.kind == UIDrawKind::Text) {
      ScreenRect rect = item.rect;
      rect.min.y -= drop;
      rect.max.y -= drop;
      DrawText(item, rect, list.scaleFactor);
      continue;
    }
    if (item.color.a <= 0.0f) continue;
    BoxStyle style = StyleFor(item, canvasRect, list.scaleFactor);
    if (item.pressed) pressed.emplace_back(item.rect, item.rect.min.y - style.rect.min.y);
    style.rect.min.y -= drop;
    style.rect.max.y -= drop;
    const GLuint texture = item.sprite.empty() ? 0 : m_sprites.Get(item.sprite);
    if (style.shadow) DrawShadow(style);
    DrawBox(style, item.color, texture);
  }
  lines.DrawCanvasLines(*canvas);
  glDisable(GL_BLEND);
}

}  // namespace engine::desktop
