/*
 * Bakes the glyphs of a TrueType font into one single-channel texture per pixel size and answers
 * the text layout's questions about them. FontFace holds the file's bytes, FontAtlas packs and
 * uploads the glyphs once in its constructor, and FontCache makes atlases on demand by rounded
 * size. Advance and Quad both go through Find, so a code point without a slot is measured and
 * drawn as the same replacement glyph.
 */
#include "engine/desktop/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine::desktop {

namespace {

struct CodeRange {
  char32_t first;
  int count;
};
// Latin-1, general punctuation (dashes, quotes, ellipsis), the euro sign, the filled and
// empty stars, U+FFFD.
constexpr char32_t REPLACEMENT = 0xFFFD;
// The second number is a count, not a last code point: {0x20, 0xE0} covers 0x20 to 0xFF. Find
// needs REPLACEMENT to stay in this table as its fallback.
constexpr CodeRange CODE_RANGES[] = {{0x20, 0xE0}, {0x2010, 0x20}, {0x20AC, 1}, {0x2605, 2}, {REPLACEMENT, 1}};
constexpr int MIN_PIXELS = 4;
constexpr int MAX_PIXELS = 256;
constexpr int MAX_ATLAS_SIDE = 4096;

}  // namespace

FontFace::FontFace(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FontError("the UI font " + file.string() + " cannot be read (Debian: install fonts-dejavu-core)");
  // stbtt_InitFont keeps a pointer to these bytes in m_info, so m_data must stay unchanged for as
  // long as the face is used.
  m_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const int offset = stbtt_GetFontOffsetForIndex(m_data.data(), 0);
  if (m_data.empty() || offset < 0 || !stbtt_InitFont(&m_info, m_data.data(), offset))
    throw FontError("the UI font " + file.string() + " is not a TrueType font");
}

FontAtlas::FontAtlas(const FontFace& face, int pixelSize, GlState& gl) : m_face(face), m_gl(gl) {
  const auto size = static_cast<float>(pixelSize);
  m_scale = stbtt_ScaleForMappingEmToPixels(&face.Info(), size);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face.Info(), &ascent, &descent, &gap);
  m_ascent = static_cast<float>(ascent) * m_scale;
  m_descent = static_cast<float>(descent) * m_scale;
  // stb reports descent as a negative number below the baseline, so subtracting it adds its depth:
  // 1900 - (-500) + 0 gives 2400 font units before scaling.
  m_lineHeight = static_cast<float>(ascent - descent + gap) * m_scale;

  // Small sizes are oversampled so that glyphs placed between pixels stay sharp.
  const unsigned oversample = pixelSize < 40 ? 2 : 1;
  std::vector<unsigned char> pixels;
  // Tries squares of 256, 512 and so on up to 4096 until every range fits; each try starts with
  // cleared pixels and fresh glyph tables.
  for (int side = 256; side <= MAX_ATLAS_SIDE; side *= 2) {
    m_width = side;
    m_height = side;
    pixels.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    m_ranges.clear();
    std::vector<stbtt_pack_range> ranges;
    for (const CodeRange& r : CODE_RANGES)
      m_ranges.push_back({r.first, std::vector<stbtt_packedchar>(static_cast<std::size_t>(r.count))});
    for (std::size_t i = 0; i < m_ranges.size(); ++i) {
      stbtt_pack_range range{};
      // STBTT_POINT_SIZE makes the packer size by the em square, matching the scale used for the
      // metrics and kerning.
      range.font_size = STBTT_POINT_SIZE(size);
      range.first_unicode_codepoint_in_range = static_cast<int>(CODE_RANGES[i].first);
      range.num_chars = CODE_RANGES[i].count;
      range.chardata_for_range = m_ranges[i].chars.data();
      ranges.push_back(range);
    }
    stbtt_pack_context pack{};
    // One pixel of padding keeps linear filtering from picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, pixels.data(), side, side, 0, 1, nullptr)) continue;
    stbtt_PackSetOversampling(&pack, oversample, oversample);
    const bool fits = stbtt_PackFontRanges(&pack, face.Data(), 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
    stbtt_PackEnd(&pack);
    if (fits) break;
  }

  glGenTextures(1, &m_texture);
  m_gl.BindTexture(0, m_texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m_width, m_height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FontAtlas::~FontAtlas() {
  // Comes before the deletion, after which OpenGL may hand the same name to a new texture.
  m_gl.ForgetName(m_texture);
  glDeleteTextures(1, &m_texture);
}

// Returns the range's table and the index in it: U+00E9 lies in the range from 0x20, at index
// 0xC9. The check for REPLACEMENT ends the recursion.
FontAtlas::Glyph FontAtlas::Find(char32_t codepoint) const {
  for (const Range& range : m_ranges)
    if (codepoint >= range.first && codepoint < range.first + range.chars.size())
      return {range.chars.data(), static_cast<int>(codepoint - range.first)};
  // Code points outside the atlas show as the replacement character.
  return codepoint == REPLACEMENT ? Glyph{} : Find(REPLACEMENT);
}

// The packed xadvance is already in pixels, unlike the kerning, which comes in font units and
// needs m_scale.
float FontAtlas::Advance(char32_t codepoint) const {
  const Glyph glyph = Find(codepoint);
  return glyph.chars ? glyph.chars[glyph.index].xadvance : 0.0f;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&m_face.Info(), static_cast<int>(left), static_cast<int>(right))) *
         m_scale;
}

bool FontAtlas::Quad(char32_t codepoint, glm::vec2 pen, GlyphQuad& out) const {
  const Glyph glyph = Find(codepoint);
  if (!glyph.chars) return false;
  const stbtt_packedchar& c = glyph.chars[glyph.index];
  if (c.x1 <= c.x0 || c.y1 <= c.y0) return false;
  // stb's quads grow downwards from the baseline; screen pixels here grow upwards.
  float x = 0.0f, y = 0.0f;
  stbtt_aligned_quad q{};
  stbtt_GetPackedQuad(glyph.chars, m_width, m_height, glyph.index, &x, &y, &q, 0);
  // The vertical edges swap: with pen.y 100, q.y0 -10 and q.y1 2, the quad spans 98 to 110. uvMin
  // therefore belongs to the corner at min.x, max.y.
  out.min = {pen.x + q.x0, pen.y - q.y1};
  out.max = {pen.x + q.x1, pen.y - q.y0};
  out.uvMin = {q.s0, q.t0};
  out.uvMax = {q.s1, q.t1};
  return true;
}

FontAtlas& FontCache::AtSize(float pixels) {
  // Rounding lets close sizes share an atlas: 13.6 and 14.2 both give 14, while 2 is raised to 4.
  const int size = std::clamp(static_cast<int>(std::lround(pixels)), MIN_PIXELS, MAX_PIXELS);
  auto found = m_atlases.find(size);
  if (found != m_atlases.end()) return *found->second;
  return *m_atlases.emplace(size, std::make_unique<FontAtlas>(m_face, size, m_gl)).first->second;
}

void FontCache::Trim() {
  // Drops every atlas at once, so references from AtSize must not be kept across this call.
  if (m_atlases.size() > MAX_SIZES) m_atlases.clear();
}

std::filesystem::path FontCache::DefaultFile() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

}  // namespace engine::desktop
