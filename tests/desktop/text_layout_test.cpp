// Text layout: UTF-8 decoding, wrapping at spaces and line breaks, and the nine
// alignments, measured with a font whose every glyph is 10 pixels wide.
#include <gmock/gmock.h>

#include "engine/desktop/text_layout.h"

namespace {

using engine::TextAlignment;
using engine::desktop::LayoutText;
using engine::desktop::PlacedGlyph;

// 10 px per glyph, ascent 8, descent -2, 12 px between baselines.
class MonoFont : public engine::desktop::FontMetrics {
 public:
  float Advance(char32_t) const override { return 10.0f; }
  float Kerning(char32_t, char32_t) const override { return 0.0f; }
  float Ascent() const override { return 8.0f; }
  float Descent() const override { return -2.0f; }
  float LineHeight() const override { return 12.0f; }
};

// The lines of a layout as strings (ASCII only), split where the baseline changes.
std::vector<std::string> Lines(const std::vector<PlacedGlyph>& glyphs) {
  std::vector<std::string> lines;
  float baseline = 0.0f;
  for (const PlacedGlyph& g : glyphs) {
    if (lines.empty() || g.pen.y != baseline) lines.emplace_back();
    baseline = g.pen.y;
    lines.back().push_back(static_cast<char>(g.codepoint));
  }
  return lines;
}

const engine::ScreenRect BOX{{100.0f, 200.0f}, {200.0f, 300.0f}};

TEST(TextLayoutTest, DecodesUtf8AndReplacesMalformedSequences) {
  using engine::desktop::DecodeUtf8;
  EXPECT_EQ(DecodeUtf8("Level 1"), U"Level 1");
  EXPECT_EQ(DecodeUtf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9B\xA9"), U"caf\u00E9 \u20AC \U0001F6E9");
  EXPECT_EQ(DecodeUtf8("a\xFFz"), U"a\uFFFDz");
  EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD") << "truncated at the end";
  EXPECT_EQ(DecodeUtf8("\xE2\x28\xA1"), U"\uFFFD(\uFFFD") << "a continuation byte missing";
}

TEST(TextLayoutTest, EachAlignmentPlacesTheBlockInItsCornerOrMiddle) {
  // "ab": 20 px wide, one line of ascent 8 and descent 2 (10 px tall).
  const struct {
    TextAlignment alignment;
    glm::vec2 firstPen;
  } cases[] = {
      {TextAlignment::UpperLeft, {100, 292}},    {TextAlignment::UpperCenter, {140, 292}},
      {TextAlignment::UpperRight, {180, 292}},   {TextAlignment::MiddleLeft, {100, 247}},
      {TextAlignment::MiddleCenter, {140, 247}}, {TextAlignment::MiddleRight, {180, 247}},
      {TextAlignment::LowerLeft, {100, 202}},    {TextAlignment::LowerCenter, {140, 202}},
      {TextAlignment::LowerRight, {180, 202}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    const auto glyphs = LayoutText("ab", BOX, c.alignment, MonoFont());
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].pen, c.firstPen);
    EXPECT_EQ(glyphs[1].pen, c.firstPen + glm::vec2(10, 0));
  }
}

TEST(TextLayoutTest, WrapsAtSpacesToTheRectangleWidthAndKeepsLineBreaks) {
  // Ten glyphs fit a line of 100 px.
  EXPECT_THAT(Lines(LayoutText("tap to start the flight", BOX, TextAlignment::UpperLeft, MonoFont())),
              testing::ElementsAre("tap to", "start the", "flight"));
  EXPECT_THAT(Lines(LayoutText("Level\n42", BOX, TextAlignment::UpperLeft, MonoFont())),
              testing::ElementsAre("Level", "42"));
  // A word wider than the box keeps a line of its own, unbroken.
  EXPECT_THAT(Lines(LayoutText("a extraordinarily b", BOX, TextAlignment::UpperLeft, MonoFont())),
              testing::ElementsAre("a", "extraordinarily", "b"));
}

TEST(TextLayoutTest, LinesFollowOneAnotherByTheLineHeightAndCentreAsABlock) {
  const auto glyphs = LayoutText("ab\ncdef", BOX, TextAlignment::MiddleCenter, MonoFont());
  ASSERT_EQ(glyphs.size(), 6u);
  // Block: 12 + 8 + 2 = 22 px tall around y 250, so its top is at 261.
  EXPECT_EQ(glyphs[0].pen, glm::vec2(140, 253));
  EXPECT_EQ(glyphs[2].pen, glm::vec2(130, 241));
}

TEST(TextLayoutTest, EmptyTextPlacesNothing) {
  EXPECT_TRUE(LayoutText("", BOX, TextAlignment::MiddleCenter, MonoFont()).empty());
}

}  // namespace
