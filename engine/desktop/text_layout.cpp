/*
 * Turns UTF-8 text into glyph positions. LayoutText decodes the text, splits it at line breaks,
 * lets WrapParagraph break each piece by width, then aligns the block vertically and each line
 * horizontally. Nothing is clipped, so text too tall for the rectangle runs past its edge.
 */
#include "engine/desktop/text_layout.h"

#include <cmath>

namespace engine::desktop {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// The alignments run upper, middle, lower rows of left, centre, right.
int ColumnOf(TextAlignment a) { return static_cast<int>(a) % 3; }
// Value 5, for example, is row 1 (middle) and column 2 (right).
int RowOf(TextAlignment a) { return static_cast<int>(a) / 3; }

float WidthOf(const std::u32string& line, const FontMetrics& font) {
  float width = 0.0f;
  for (std::size_t i = 0; i < line.size(); ++i)
    width += font.Advance(line[i]) + (i + 1 < line.size() ? font.Kerning(line[i], line[i + 1]) : 0.0f);
  return width;
}

// Greedy wrapping at spaces; spaces that end a wrapped line are dropped.
void WrapParagraph(const std::u32string& paragraph, float maxWidth, const FontMetrics& font,
                   std::vector<std::u32string>& lines) {
  std::u32string line;
  std::size_t start = 0;
  // The <= lets an empty paragraph pass through once, so a blank line of text still yields a line
  // and keeps its height.
  while (start <= paragraph.size()) {
    std::size_t end = paragraph.find(U' ', start);
    if (end == std::u32string::npos) end = paragraph.size();
    const std::u32string word = paragraph.substr(start, end - start);
    const std::u32string candidate = line.empty() ? word : line + U' ' + word;
    // With advances of 10, no kerning and maxWidth 50, "ab cd ef" breaks after "ab cd": 50 still
    // fits, 80 does not. An empty line takes a word of whatever width, so no empty line is pushed
    // before an overlong word.
    if (!line.empty() && WidthOf(candidate, font) > maxWidth) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    start = end + 1;
  }
  lines.push_back(line);
}

}  // namespace

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a sequence.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
      out.push_back(REPLACEMENT);
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits. For E2 82 AC it leaves 2, and the loop then builds
    // 0x82 and 0x20AC.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(REPLACEMENT);
      // Only one byte is skipped, so a valid character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::vector<PlacedGlyph> LayoutText(const std::string& text, const ScreenRect& rect, TextAlignment alignment,
                                    const FontMetrics& font) {
  std::vector<PlacedGlyph> glyphs;
  if (text.empty()) return glyphs;
  const std::u32string all = DecodeUtf8(text);
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find(U'\n', start);
    if (end == std::u32string::npos) end = all.size();
    WrapParagraph(all.substr(start, end - start), rect.Size().x, font, lines);
    start = end + 1;
  }

  // Descent is negative, so subtracting it adds height: two lines with line height 20, ascent 15
  // and descent -5 make 40. Each paragraph pushes at least one line, so size() - 1 cannot wrap
  // around.
  const float blockHeight = static_cast<float>(lines.size() - 1) * font.LineHeight() + font.Ascent() - font.Descent();
  float top = rect.max.y;
  if (RowOf(alignment) == 1) top = rect.Center().y + blockHeight * 0.5f;
  if (RowOf(alignment) == 2) top = rect.min.y + blockHeight;

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u32string& line = lines[i];
    const float width = WidthOf(line, font);
    float x = rect.min.x;
    if (ColumnOf(alignment) == 1) x = rect.Center().x - width * 0.5f;
    if (ColumnOf(alignment) == 2) x = rect.max.x - width;
    x = std::round(x);
    // y points up, so later lines get smaller baselines. Rounding puts the baseline on whole
    // pixels.
    const float baseline = std::round(top - font.Ascent() - static_cast<float>(i) * font.LineHeight());
    for (std::size_t k = 0; k < line.size(); ++k) {
      glyphs.push_back({line[k], {x, baseline}});
      // This has to advance exactly as WidthOf measures, or centred and right-aligned lines would
      // be off.
      x += font.Advance(line[k]) + (k + 1 < line.size() ? font.Kerning(line[k], line[k + 1]) : 0.0f);
    }
  }
  return glyphs;
}

}  // namespace engine::desktop
