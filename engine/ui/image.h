#pragma once
// A coloured rectangle filling its object's UIRect, optionally showing a sprite
// (a texture named by resource name). Catches clicks by default.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  Image() : Graphic(Color::White(), true) {}

  static void DescribeFields(FieldBuilder<Image>& f) {
    DescribeGraphicFields(f);
    f.Add("m_sprite", &Image::m_sprite);
  }

  // Empty for a plain rectangle of the colour.
  const std::string& Sprite() const { return m_sprite; }
  void SetSprite(std::string name) { m_sprite = std::move(name); }

 private:
  std::string m_sprite;
};

}  // namespace engine
