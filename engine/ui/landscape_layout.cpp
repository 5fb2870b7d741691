#include "engine/ui/landscape_layout.h"

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

LandscapeLayout::Placement LandscapeLayout::Landscape() const {
  // The values are positional, in the same order as in Read.
  return {m_landscapeAnchorMin, m_landscapeAnchorMax, m_landscapePivot, m_landscapeSizeDelta,
          m_landscapeAnchoredPosition};
}

void LandscapeLayout::SetLandscape(const Placement& placement) {
  m_landscapeAnchorMin = placement.anchorMin;
  m_landscapeAnchorMax = placement.anchorMax;
  m_landscapePivot = placement.pivot;
  m_landscapeSizeDelta = placement.sizeDelta;
  m_landscapeAnchoredPosition = placement.anchoredPosition;
}

LandscapeLayout::Placement LandscapeLayout::Read(const UIRect& rect) {
  return {rect.AnchorMin(), rect.AnchorMax(), rect.Pivot(), rect.SizeDelta(), rect.AnchoredPosition()};
}

void LandscapeLayout::Write(UIRect& rect, const Placement& placement) {
  rect.SetAnchorMin(placement.anchorMin);
  rect.SetAnchorMax(placement.anchorMax);
  rect.SetPivot(placement.pivot);
  rect.SetSizeDelta(placement.sizeDelta);
  rect.SetAnchoredPosition(placement.anchoredPosition);
}

void LandscapeLayout::OnStart() {
  if (!GetComponent<UIRect>()) Log::Error("LandscapeLayout needs a UIRect on the same object", &Owner());
  Apply();
}

void LandscapeLayout::OnEnable() {
  if (UISystem* ui = UISystem::Find()) ui->AddLayout(*this);
  // The screen may have turned while it was off.
  ResumeUpdates();
}

void LandscapeLayout::OnDisable() {
  if (UISystem* ui = UISystem::Find()) ui->RemoveLayout(*this);
}

void LandscapeLayout::OnUpdate() {
  Apply();
  // Without a rectangle yet, it keeps looking for one.
  if (GetComponent<UIRect>()) StopUpdates();
}

void LandscapeLayout::Apply() {
  // A square screen counts as portrait.
  const bool landscape = Screen::Width() > Screen::Height();
  // Without this return, a landscape screen would save its own placement as the portrait one on
  // the next update.
  if (landscape == m_landscapeShown) return;
  const Ref<UIRect> rect = GetComponent<UIRect>();
  // m_landscapeShown stays unchanged here, so the switch is tried again on later updates.
  if (!rect) return;
  // Where the rectangle is when the screen turns is its portrait placement, whatever
  // code has done to it since the scene was made.
  if (landscape) m_portrait = Read(*rect);
  Write(*rect, landscape ? Landscape() : m_portrait);
  m_landscapeShown = landscape;
}

}  // namespace engine
