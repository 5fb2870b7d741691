#pragma once
// What a renderer draws for the user interface: per enabled canvas, in drawing order
// (lower sorting order first), the visible images and texts, each later one on top.
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/text.h"

namespace engine {

class Camera;
class Canvas;

enum class UIDrawKind { Image, Text };

struct UIDrawItem {
  UIDrawKind kind = UIDrawKind::Image;
  ScreenRect rect;        // screen pixels, origin bottom-left
  Color color;            // the graphic's colour times its button's tint
  bool pressed = false;   // the graphic sits on a button the pointer holds down
  std::string sprite;     // images: texture resource name; empty for a plain rectangle
  std::string text;       // texts
  float fontSize = 0.0f;  // texts: pixels
  TextAlignment alignment = TextAlignment::UpperLeft;
};

struct CanvasDrawList {
  Ref<Canvas> canvas;
  // nullptr for overlays; otherwise the canvas lies at planeDistance in front of it.
  Camera* camera = nullptr;
  float planeDistance = 0.0f;
  float scaleFactor = 1.0f;
  std::vector<UIDrawItem> items;
};

}  // namespace engine
