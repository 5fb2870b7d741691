// How UI rectangles are dressed: rounded corners away from the screen's edges, soft
// shadows under opaque panels, pressed buttons sitting lower.
#include <gtest/gtest.h>

#include "engine/desktop/ui_style.h"

namespace {

using engine::desktop::StyleFor;

const engine::ScreenRect CANVAS{{0, 0}, {540, 960}};
constexpr float SCALE = 0.5f;  // 540 x 960 pixels for 1080 x 1920 units

// Alpha defaults to opaque because the shadow checks depend on it: 1.0 casts a shadow, 0.4 does
// not.
engine::UIDrawItem Box(glm::vec2 min, glm::vec2 max, float alpha = 1.0f) {
  engine::UIDrawItem item;
  item.rect = {min, max};
  item.color = {0.2f, 0.4f, 0.9f, alpha};
  return item;
}

TEST(UIStyleTest, CornersOnTheCanvasEdgeStaySquare) {
  // A corner on any canvas edge is square: the pad's left corners have x 0 and get 0, its right
  // ones at x 300 keep 14. The 20 x 10 button gets 5, half its shorter side, because 14 would not
  // fit.
  const struct {
    const char* name;
    engine::UIDrawItem item;
    glm::vec4 radii;  // bottom-left, bottom-right, top-right, top-left
  } cases[] = {
      {"inner panel", Box({100, 100}, {400, 300}), glm::vec4(14)},
      {"small button", Box({100, 100}, {120, 110}), glm::vec4(5)},
      {"full-width banner at the top", Box({0, 800}, {540, 960}), glm::vec4(0)},
      {"pad at the left edge", Box({0, 20}, {300, 300}), {0, 14, 14, 0}},
      {"bar along the bottom", Box({40, 0}, {500, 80}), {0, 0, 14, 14}},
      {"screen background", Box({0, 0}, {540, 960}), glm::vec4(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StyleFor(c.item, CANVAS, SCALE).cornerRadii, c.radii);
  }
}

TEST(UIStyleTest, OpaquePanelsCastASoftShadowBelowThem) {
  const auto panel = StyleFor(Box({100, 100}, {400, 300}), CANVAS, SCALE);
  EXPECT_TRUE(panel.shadow);
  // Screen y grows upwards, so a negative offset means below the panel.
  EXPECT_LT(panel.shadowOffset.y, 0.0f);
  EXPECT_GT(panel.shadowBlur, 0.0f);
  EXPECT_GT(panel.sheen, 0.0f);
  // The same rectangle at alpha 0.4, then an opaque one that fills the canvas: each loses the
  // shadow for a different reason.
  EXPECT_FALSE(StyleFor(Box({100, 100}, {400, 300}, 0.4f), CANVAS, SCALE).shadow) << "translucent";
  EXPECT_FALSE(StyleFor(Box({0, 0}, {540, 960}), CANVAS, SCALE).shadow) << "background";
}

TEST(UIStyleTest, APressedButtonSitsLowerOnAShadowThatStaysPut) {
  engine::UIDrawItem button = Box({100, 100}, {400, 200});
  const auto up = StyleFor(button, CANVAS, SCALE);
  button.pressed = true;
  const auto down = StyleFor(button, CANVAS, SCALE);
  EXPECT_LT(down.rect.min.y, up.rect.min.y);
  EXPECT_EQ(down.rect.max.y - down.rect.min.y, up.rect.max.y - up.rect.min.y);
  EXPECT_EQ(down.rect.min.x, up.rect.min.x);
  // The shadow lies at rect plus offset, so when the button drops its offset must rise by the same
  // amount for the shadow to stay in place.
  EXPECT_FLOAT_EQ(down.rect.min.y + down.shadowOffset.y, up.rect.min.y + up.shadowOffset.y);
  EXPECT_LT(down.shadowBlur, up.shadowBlur);
}

TEST(UIStyleTest, SpritesAreDrawnAsTheyAre) {
  engine::UIDrawItem sprite = Box({100, 100}, {400, 300});
  // The sprite name is the only difference from the inner panel above, which gets radii of 14.
  sprite.sprite = "icons/plane";
  const auto style = StyleFor(sprite, CANVAS, SCALE);
  EXPECT_EQ(style.cornerRadii, glm::vec4(0));
  EXPECT_FALSE(style.shadow);
  EXPECT_EQ(style.sheen, 0.0f);
}

TEST(UIStyleTest, OnlyLightTextsGetAShadow) {
  EXPECT_TRUE(engine::desktop::TextWantsShadow(engine::Color::White()));
  // Opaque but dark, then white but at alpha 0.3: brightness and alpha must both be high enough.
  EXPECT_FALSE(engine::desktop::TextWantsShadow({0.196f, 0.196f, 0.196f, 1.0f}));
  EXPECT_FALSE(engine::desktop::TextWantsShadow({1, 1, 1, 0.3f}));
}

}  // namespace
