/*
 * Checks text and image components from their properties, through scene files, to the draw lists
 * the UI system builds. The first test sets properties in code, the next two load them from JSON,
 * where out-of-range numbers are replaced and logged but an unknown enum name is refused. The last
 * test builds a small hierarchy on two canvases and reads back the resulting items: which graphics
 * appear, in what order, at what pixel rectangle and in what colour.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/assets.h"
#include "engine/core/scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using engine::Color;
using engine::ScreenRect;
using engine::TextAlignment;
using engine::UIDrawKind;
using ui_testing::UITest;

TEST_F(UITest, TextAndImagePropertiesStartAtTheirDefaultsAndChange) {
  auto object = MakeRect("Label", {})->OwnerRef();
  auto text = object->AddComponent<engine::Text>();
  EXPECT_EQ(text->GetText(), "");
  EXPECT_EQ(text->FontSize(), engine::Text::DEFAULT_FONT_SIZE);
  EXPECT_EQ(text->Alignment(), TextAlignment::UpperLeft);
  // Texts start out letting clicks through, while images, further down, start out catching them.
  EXPECT_FALSE(text->RaycastTarget());
  text->SetText("Level 1");
  text->SetFontSize(72);
  text->SetAlignment(TextAlignment::MiddleCenter);
  text->SetColor(Color::Red());
  EXPECT_EQ(text->GetText(), "Level 1");
  EXPECT_EQ(text->FontSize(), 72);
  EXPECT_EQ(text->Alignment(), TextAlignment::MiddleCenter);
  EXPECT_EQ(text->GetColor(), Color::Red());
  // A bad size set from code throws, whereas one read from a scene file is replaced by the default
  // and logged.
  EXPECT_THROW(text->SetFontSize(0), std::invalid_argument);

  auto image = MakeRect("Touch", {})->Owner().AddComponent<engine::Image>();
  EXPECT_EQ(image->GetColor(), Color::White());
  EXPECT_TRUE(image->RaycastTarget());
  EXPECT_EQ(image->Sprite(), "");
  image->SetColor({1, 0, 0, 1});
  image->SetSprite("touch_dot");
  EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(image->Sprite(), "touch_dot");
}

TEST_F(UITest, SceneFilesDescribeTheUIComponents) {
  // Values differ from the defaults checked elsewhere in this file, such as 64 against a font size
  // of 40, so a field that was not read would show up.
  const engine::Json document = engine::Json::parse(R"({"objects": [{
    "id": "canvas", "name": "HUD",
    "components": [{"type": "Canvas", "fields": {"m_renderMode": "ScreenSpaceOverlay",
        "m_referenceResolution": [1080, 1920], "m_matchWidthOrHeight": 1, "m_sortingOrder": 3}}],
    "children": [{
      "name": "Pad",
      "components": [
        {"type": "UIRect", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 0], "m_pivot": [0.5, 0],
                                      "m_sizeDelta": [0, 900], "m_anchoredPosition": [0, 60]}},
        {"type": "Image", "fields": {"m_color": [1, 1, 1, 0.25], "m_sprite": "pad", "m_raycastTarget": false}},
        {"type": "Button", "fields": {"m_interactable": false, "m_pressedColor": [0.5, 0.5, 0.5]}},
        {"type": "Text", "fields": {"m_text": "Level {0}", "m_fontSize": 64, "m_color": [0, 0, 0],
                                    "m_alignment": "LowerRight"}}]}]}]})");
  auto loaded = engine::LoadObjectJson(document, "hud.json", engine_->Assets());
  // Loading only creates the objects; they are activated in the active scene before they are
  // looked up by name.
  engine_->GetWorld().Activate(loaded.objects, *engine_->GetWorld().ActiveScene());
  auto pad = engine_->GetWorld().Find("Pad");
  ASSERT_TRUE(pad);

  auto canvas = engine_->GetWorld().Find("HUD")->GetComponent<engine::Canvas>();
  EXPECT_EQ(canvas->MatchWidthOrHeight(), 1.0f);
  EXPECT_EQ(canvas->SortingOrder(), 3);
  // Matching the height gives a scale of 1280 / 1920 = 2/3. The pad covers 0 to 1080 units across
  // and 60 to 960 up, which is 0 to 720 and 40 to 640 pixels.
  EXPECT_EQ(pad->GetComponent<engine::UIRect>()->GetScreenRect(), (ScreenRect{{0, 40}, {720, 640}}));
  auto image = pad->GetComponent<engine::Image>();
  EXPECT_EQ(image->GetColor(), (Color{1, 1, 1, 0.25f}));
  EXPECT_EQ(image->Sprite(), "pad");
  EXPECT_FALSE(image->RaycastTarget());
  EXPECT_FALSE(pad->GetComponent<engine::Button>()->Interactable());
  auto text = pad->GetComponent<engine::Text>();
  EXPECT_EQ(text->GetText(), "Level {0}");
  EXPECT_EQ(text->FontSize(), 64);
  // The file gives only three numbers for this colour, and it still equals Color::Black(), so the
  // alpha may be left out.
  EXPECT_EQ(text->GetColor(), Color::Black());
  EXPECT_EQ(text->Alignment(), TextAlignment::LowerRight);
}

TEST_F(UITest, OutOfRangeSceneValuesAreReportedAndReplaced) {
  // Each of the four values is outside its range: a match above 1, a negative distance, a
  // reference width of zero and a negative font size.
  const engine::Json document = engine::Json::parse(R"({"objects": [{"name": "Bad",
    "components": [{"type": "Canvas", "fields": {"m_matchWidthOrHeight": 3, "m_planeDistance": -1,
                                                  "m_referenceResolution": [0, 1920]}},
                   {"type": "Text", "fields": {"m_fontSize": -5}}]}]})");
  auto loaded = engine::LoadObjectJson(document, "bad.json", engine_->Assets());
  engine_->GetWorld().Activate(loaded.objects, *engine_->GetWorld().ActiveScene());
  auto bad = engine_->GetWorld().Find("Bad");
  auto canvas = bad->GetComponent<engine::Canvas>();
  EXPECT_EQ(canvas->MatchWidthOrHeight(), 0.5f);
  EXPECT_EQ(canvas->PlaneDistance(), engine::Canvas::DEFAULT_PLANE_DISTANCE);
  // The whole resolution falls back, although only its width was bad.
  EXPECT_EQ(canvas->ReferenceResolution(), engine::Canvas::REFERENCE_RESOLUTION);
  EXPECT_EQ(bad->GetComponent<engine::Text>()->FontSize(), engine::Text::DEFAULT_FONT_SIZE);
  EXPECT_EQ(log_->Count("canvas m_matchWidthOrHeight 3.000000 is outside [0, 1]; using 0.5"), 1);
  EXPECT_EQ(log_->Count("text m_fontSize -5 is below 1; using 40"), 1);
  // One entry for each replaced field, so nothing is reported twice and nothing else is logged.
  EXPECT_EQ(log_->Entries().size(), 4u);

  const engine::Json unknownAlignment = engine::Json::parse(
      R"({"objects": [{"name": "T", "components": [{"type": "Text", "fields": {"m_alignment": "Sideways"}}]}]})");
  // There is no sensible replacement for an unknown name, so loading throws, and the message has
  // to name the field for whoever edits the file.
  try {
    engine::LoadObjectJson(unknownAlignment, "text.json", engine_->Assets());
    FAIL() << "an unknown alignment must be refused";
  } catch (const engine::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("m_alignment"), std::string::npos) << e.what();
  }
}

TEST_F(UITest, DrawListsHoldVisibleGraphicsInDrawingOrderPerCanvas) {
  // Parents are drawn before their children, so the panel, the button's image and the label should
  // come out in this order.
  auto panel = MakeRect("Panel", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  panel->Owner().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.5f});
  auto buttonRect = MakeRect("Start", {.sizeDelta = {300, 150}}, panel->OwnerRef());
  auto buttonImage = buttonRect->Owner().AddComponent<engine::Image>();
  buttonImage->SetColor({1, 0.5f, 0.25f, 1});
  buttonImage->SetSprite("button");
  auto button = buttonRect->Owner().AddComponent<engine::Button>();
  auto label =
      MakeRect("Label", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}}, buttonRect->OwnerRef());
  auto text = label->Owner().AddComponent<engine::Text>();
  text->SetText("Level 7");
  text->SetAlignment(TextAlignment::MiddleCenter);
  // An inactive object and a disabled component are both left out of the list, by different
  // routes.
  MakeRect("Hidden", {})->Owner().AddComponent<engine::Image>()->Owner().SetActive(false);
  MakeRect("Disabled", {})->Owner().AddComponent<engine::Image>()->SetEnabled(false);
  auto back = MakeCanvas("Back");
  // Made last but with the lower order, so this canvas must come first in the lists, which run
  // from back to front.
  back->GetComponent<engine::Canvas>()->SetSortingOrder(-1);
  MakeRect("Backdrop", {}, back)->Owner().AddComponent<engine::Image>();

  auto lists = UI().BuildDrawLists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].canvas, back->GetComponent<engine::Canvas>());
  ASSERT_EQ(lists[1].canvas, canvas_);
  // An overlay canvas is drawn without a camera.
  EXPECT_EQ(lists[1].camera, nullptr);
  EXPECT_FLOAT_EQ(lists[1].scaleFactor, 2.0f / 3.0f);
  const auto& items = lists[1].items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].kind, UIDrawKind::Image);
  EXPECT_EQ(items[0].rect, (ScreenRect{{0, 0}, {720, 1280}}));
  EXPECT_EQ(items[0].color, (Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(items[1].kind, UIDrawKind::Image);
  EXPECT_EQ(items[1].sprite, "button");
  // 300 x 150 units become 200 x 100 pixels around the screen centre (360, 640).
  EXPECT_EQ(items[1].rect, (ScreenRect{{260, 590}, {460, 690}}));
  EXPECT_EQ(items[1].color, (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_FALSE(items[1].pressed);
  EXPECT_EQ(items[2].kind, UIDrawKind::Text);
  EXPECT_EQ(items[2].text, "Level 7");
  // The font size is scaled like the rectangles: 40 units come out as about 26.7 pixels.
  EXPECT_FLOAT_EQ(items[2].fontSize, engine::Text::DEFAULT_FONT_SIZE * 2.0f / 3.0f);
  EXPECT_EQ(items[2].alignment, TextAlignment::MiddleCenter);

  // Held down, the button's own graphic shows the pressed tint; its child's text does not.
  Pointer({360, 640}, true);
  lists = UI().BuildDrawLists();
  // Rebuilding the lists may invalidate items, which refers into the old ones, so a new reference
  // is taken here.
  const auto& pressed = lists[1].items;
  EXPECT_TRUE(pressed[1].pressed);
  // The pressed tint multiplies the image's own colour: green goes from 0.5 to 0.5 * 0.784 =
  // 0.392.
  EXPECT_NEAR(pressed[1].color.g, 0.5f * 0.784f, 1e-6);
  EXPECT_FALSE(pressed[2].pressed);
  button->SetInteractable(false);
  // The pointer is still held, yet the non-interactable look applies and halves the image's alpha
  // of 1.
  EXPECT_EQ(UI().BuildDrawLists()[1].items[1].color.a, 0.5f);

  canvas_->SetEnabled(false);
  // The list of the disabled canvas disappears entirely, which leaves only that of the back
  // canvas.
  EXPECT_EQ(UI().BuildDrawLists().size(), 1u);
}

}  // namespace
