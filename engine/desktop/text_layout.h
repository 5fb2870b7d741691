#pragma once
// Places the glyphs of a UI text inside its rectangle: paragraphs split at line
// breaks, words wrapped to the rectangle's width (a word wider than the rectangle
// keeps a line of its own), and the block aligned by the text's alignment.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/screen_rect.h"
#include "engine/ui/text.h"

namespace engine::desktop {

// What layout needs to know about a font at one pixel size.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual float Advance(char32_t codepoint) const = 0;
  virtual float Kerning(char32_t left, char32_t right) const = 0;
  // Above the baseline (positive) and below it (negative).
  virtual float Ascent() const = 0;
  virtual float Descent() const = 0;
  // Baseline to baseline.
  virtual float LineHeight() const = 0;
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  glm::vec2 pen{0.0f};  // the glyph's origin on the baseline, screen pixels, y up
};

// Code points of UTF-8 text; a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

std::vector<PlacedGlyph> LayoutText(const std::string& text, const ScreenRect& rect, TextAlignment alignment,
                                    const FontMetrics& font);

}  // namespace engine::desktop
