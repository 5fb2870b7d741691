#pragma once
// A line or block of text drawn inside its object's UIRect, with a font size in the
// canvas's reference units, a colour and an alignment. Lets clicks pass by default.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
template <>
struct EnumNames<TextAlignment> {
  static constexpr const char* kNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                           "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};

class Text : public Graphic {
 public:
  static constexpr int DEFAULT_FONT_SIZE = 40;

  Text() : Graphic(Color{0.196f, 0.196f, 0.196f, 1.0f}, false) {}

  static void DescribeFields(FieldBuilder<Text>& f) {
    DescribeGraphicFields(f);
    f.Add("m_text", &Text::m_text).Add("m_fontSize", &Text::m_fontSize).Add("m_alignment", &Text::m_alignment);
  }

  const std::string& GetText() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }
  int FontSize() const { return m_fontSize; }
  // Throws std::invalid_argument below 1.
  void SetFontSize(int size);
  TextAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TextAlignment alignment) { m_alignment = alignment; }

 protected:
  // Scene data is checked here, once its fields are read.
  void OnCreate() override;

 private:
  std::string m_text;
  int m_fontSize = DEFAULT_FONT_SIZE;
  TextAlignment m_alignment = TextAlignment::UpperLeft;
};

}  // namespace engine
