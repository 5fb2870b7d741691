/*
 * Turns the registered canvases into one drawing order and walks their object trees in it. Hit
 * testing, the submit key and the draw lists share that walk, so the target drawn last is also the
 * one that takes a click. BeforeFrame drives the input side, and m_pressed carries a press from
 * the frame it starts in to the frame of its release. The const queries write to the mutable
 * buffers m_drawOrder and m_drawLists, so a result must be used up before the same query runs
 * again.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

// Visits the active objects of a canvas in drawing order: parents before children,
// siblings in order. A nested canvas draws its own tree.
template <class F>
void VisitCanvasTree(SceneObject& object, const Canvas& root, F&& visit) {
  // Returning here skips the children too, so an inactive object hides its whole subtree.
  if (!object.ActiveInHierarchy()) return;
  // The test asks only whether another canvas is present, not whether it is enabled. The subtree
  // of a disabled nested canvas is therefore left out of this walk as well.
  if (const Canvas* own = object.GetComponent<Canvas>().Get(); own && own != &root) return;
  visit(object);
  for (Transform* child : object.GetTransform().Children()) VisitCanvasTree(child->Owner(), root, visit);
}

// Calls visit(const Graphic&) for each live graphic of the object, in component order.
template <class F>
void ForEachGraphic(const SceneObject& object, F&& visit) {
  for (const auto& component : object.Components())
    if (const auto* graphic = dynamic_cast<const Graphic*>(component.get()); graphic && !graphic->IsDestroyed())
      visit(*graphic);
}

bool CatchesClicks(const SceneObject& object) {
  // Being enabled is enough, with no graphic needed and IsClickable not asked. A button that
  // refuses clicks still covers what lies behind it.
  if (const Button* button = object.GetComponent<Button>().Get(); button && button->IsActiveAndEnabled()) return true;
  bool catches = false;
  ForEachGraphic(object, [&](const Graphic& graphic) {
    catches = catches || (graphic.IsActiveAndEnabled() && graphic.RaycastTarget());
  });
  return catches;
}

// The nearest button on the object or above it, within its canvas.
Button* OwningButton(SceneObject& object, const Canvas& canvas) {
  // The canvas's own object is examined before the loop stops, so a button placed there counts.
  for (Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    // The nearest button is returned whatever its state; ButtonAt checks afterwards whether it can
    // be clicked.
    if (Button* button = t->Owner().GetComponent<Button>().Get()) return button;
    if (&t->Owner() == &canvas.Owner()) break;
  }
  return nullptr;
}

Color Tinted(const Color& color, const Color& tint) {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

// Makes item the drawing of graphic; its texts keep their storage from the last frame.
void FillDrawItem(UIDrawItem& item, const Graphic& graphic, const ScreenRect& rect, float scaleFactor) {
  // Items are reused between frames, so every field is set again. Otherwise a slot that held a
  // text last frame would pass its string and font size on to an image.
  item.kind = UIDrawKind::Image;
  item.rect = rect;
  item.color = graphic.GetColor();
  item.pressed = false;
  item.sprite.clear();
  item.text.clear();
  item.fontSize = 0.0f;
  item.alignment = TextAlignment::UpperLeft;
  if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
    item.sprite = image->Sprite();
  } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
    item.kind = UIDrawKind::Text;
    item.text = text->GetText();
    // Font sizes are scaled to the canvas: size 20 at a scale factor of 1.5 gives 30.
    item.fontSize = static_cast<float>(text->FontSize()) * scaleFactor;
    item.alignment = text->Alignment();
  }
}

}  // namespace

UISystem* UISystem::Find() { return Engine::HasCurrent() ? &Engine::Current().UI() : nullptr; }

void UISystem::AddCanvas(Canvas& canvas) {
  // Removing first keeps one entry per canvas and moves a canvas added again to the end, behind
  // those of equal sorting order.
  RemoveCanvas(canvas);
  m_canvases.push_back(canvas.Self<Canvas>());
  // Room to sort every canvas into, made now rather than at the first tap.
  m_drawOrder.reserve(m_canvases.size());
}

void UISystem::RemoveCanvas(Canvas& canvas) {
  // Entries whose reference has become empty are swept out on the same pass.
  std::erase_if(m_canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

const std::vector<Canvas*>& UISystem::CanvasesInDrawOrder() const {
  std::vector<Canvas*>& canvases = m_drawOrder;
  // Clearing keeps the capacity reserved in AddCanvas. For canvases A, B and C with orders 0, 5
  // and 0, the insertions below give A, then A B, then A C B.
  canvases.clear();
  // Each goes after every canvas of its order or below: equal orders keep their order.
  for (const auto& canvas : m_canvases)
    if (Canvas* c = canvas.Get(); c && c->IsActiveAndEnabled())
      canvases.insert(std::upper_bound(canvases.begin(), canvases.end(), c->SortingOrder(),
                                       [](int order, const Canvas* other) { return order < other->SortingOrder(); }),
                      c);
  return canvases;
}

// The walk never stops early: each hit overwrites the one before, which leaves the target drawn
// last.
Button* UISystem::ButtonAt(glm::vec2 point) const {
  SceneObject* topmost = nullptr;
  const Canvas* topmostCanvas = nullptr;
  for (Canvas* canvas : CanvasesInDrawOrder())
    VisitCanvasTree(canvas->Owner(), *canvas, [&](SceneObject& object) {
      const UIRect* rect = object.GetComponent<UIRect>().Get();
      if (rect && CatchesClicks(object) && rect->ContainsScreenPoint(point, nullptr)) {
        topmost = &object;
        topmostCanvas = canvas;
      }
    });
  if (!topmost) return nullptr;
  Button* button = OwningButton(*topmost, *topmostCanvas);
  // Only the topmost target is considered. If it has no button, or one that is not clickable, the
  // click is absorbed and does not fall through to a button underneath.
  return button && button->IsClickable() ? button : nullptr;
}

Button* UISystem::SubmitButton() const {
  Button* topmost = nullptr;
  for (Canvas* canvas : CanvasesInDrawOrder())
    VisitCanvasTree(canvas->Owner(), *canvas, [&](SceneObject& object) {
      Button* button = object.GetComponent<Button>().Get();
      // Later matches replace earlier ones as in ButtonAt, but neither a rectangle nor the pointer
      // plays a part.
      if (button && button->Submits() && button->IsClickable()) topmost = button;
    });
  return topmost;
}

const std::vector<CanvasDrawList>& UISystem::BuildDrawLists() const {
  const std::vector<Canvas*>& canvases = CanvasesInDrawOrder();
  // Resizing keeps the lists already there, with their items and strings, for reuse. A canvas with
  // nothing to draw still gets its list.
  m_drawLists.resize(canvases.size());
  for (std::size_t i = 0; i < canvases.size(); ++i) {
    Canvas* canvas = canvases[i];
    CanvasDrawList& list = m_drawLists[i];
    std::size_t count = 0;
    list.canvas = canvas->Self<Canvas>();
    list.camera = canvas->RenderCamera();
    list.planeDistance = canvas->PlaneDistance();
    list.scaleFactor = canvas->ScaleFactor();
    VisitCanvasTree(canvas->Owner(), *canvas, [&](SceneObject& object) {
      const UIRect* rect = object.GetComponent<UIRect>().Get();
      // An object without a rectangle draws nothing itself, but the walk still goes on to its
      // children.
      if (!rect) return;
      const Button* button = object.GetComponent<Button>().Get();
      // A disabled button neither tints its graphics nor marks them as pressed.
      if (button && !button->IsActiveAndEnabled()) button = nullptr;
      const ScreenRect pixels = rect->GetScreenRect();
      ForEachGraphic(object, [&](const Graphic& graphic) {
        if (!graphic.IsActiveAndEnabled()) return;
        // Slots of the last frame are refilled before new ones are added. Growing must come before
        // the reference below is taken, because emplace_back can move the items.
        if (count == list.items.size()) list.items.emplace_back();
        UIDrawItem& item = list.items[count++];
        FillDrawItem(item, graphic, pixels, list.scaleFactor);
        if (button) {
          item.color = Tinted(item.color, button->CurrentTint());
          item.pressed = button->IsPressed();
        }
      });
    });
    // Drops what is left of a longer last frame: after five items then and three now, slots 0 to 2
    // are refilled and two are removed.
    list.items.resize(count);
  }
  return m_drawLists;
}

void UISystem::AddLayout(LandscapeLayout& layout) { m_layouts.push_back(&layout); }

// The list holds plain pointers, so a layout must be taken out before it is destroyed.
void UISystem::RemoveLayout(LandscapeLayout& layout) { std::erase(m_layouts, &layout); }

void UISystem::BeforeFrame() {
  // A square screen counts as portrait. As m_landscape starts false, a first frame in landscape
  // already counts as a turn and wakes the layouts.
  if (const bool landscape = Screen::Width() > Screen::Height(); landscape != m_landscape) {
    m_landscape = landscape;
    for (LandscapeLayout* layout : m_layouts) layout->ResumeUpdates();
  }
  Button* pressed = m_pressed.Get();
  // A button that stops being clickable while held loses its press, so a later release does not
  // click it even if it has become clickable again.
  if (pressed && !pressed->IsClickable()) {
    pressed->SetPressed(false);
    m_pressed = nullptr;
  }
  if (Input::SubmitPressed())
    if (Button* button = SubmitButton()) button->Click();
  const glm::vec2 pointer = Input::PointerPosition();
  if (Input::PointerDown()) {
    // A new press can arrive while an older one is still held; the older button must not stay
    // drawn as pressed.
    if (Button* previous = m_pressed.Get()) previous->SetPressed(false);
    Button* hit = ButtonAt(pointer);
    m_pressed = hit ? hit->Self<Button>() : nullptr;
    if (hit) hit->SetPressed(true);
  }
  // Down and up are tested separately, in this order, so a tap that begins and ends within one
  // frame still clicks.
  if (Input::PointerUp()) {
    Button* released = m_pressed.Get();
    // Cleared before Click runs, so the button's handler finds no press pending.
    m_pressed = nullptr;
    if (!released) return;
    released->SetPressed(false);
    // The hit test is repeated at the release point, which also checks again that the button is
    // clickable.
    if (ButtonAt(pointer) == released) released->Click();
  }
}

}  // namespace engine
