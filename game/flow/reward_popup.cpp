/*
 * Plays one message at a time as a countdown: Show fills m_remaining and resumes updates, OnUpdate
 * turns the time left into a progress for Place, and Hide ends it. Each placement starts from the
 * position and alpha OnStart saved, so movement and fading do not add up.
 */
#include "game/flow/reward_popup.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/ui_rect.h"

void RewardPopup::OnStart() {
  if (!m_text) return;
  if (auto rect = m_text->Owner().GetComponent<engine::UIRect>()) m_restPosition = rect->AnchoredPosition();
  m_restAlpha = m_text->GetColor().a;
}

void RewardPopup::Show(const std::string& message) {
  if (!m_text) return;
  m_text->SetText(message);
  m_text->Owner().SetActive(true);
  m_remaining = m_duration;
  Place(0.0f);
  ResumeUpdates();
}

void RewardPopup::OnUpdate() {
  // Nothing moves until the next Show.
  if (!Playing() || !m_text) {
    StopUpdates();
    return;
  }
  m_remaining -= engine::Time::DeltaTime();
  // A frame that uses up the remaining time falls through to Hide, so progress stays below 1.
  if (Playing() && m_duration > 0.0f) {
    Place(1.0f - m_remaining / m_duration);
    return;
  }
  Hide();
}

void RewardPopup::Hide() {
  if (!m_text) return;
  m_remaining = 0.0f;
  Place(0.0f);
  m_text->Owner().SetActive(false);
}

// Rises at an easing-out pace and fades during its second half.
void RewardPopup::Place(float progress) {
  const float eased = 1.0f - (1.0f - progress) * (1.0f - progress);
  if (auto rect = m_text->Owner().GetComponent<engine::UIRect>())
    rect->SetAnchoredPosition(m_restPosition + glm::vec2(0.0f, m_rise * eased));
  engine::Color color = m_text->GetColor();
  // At progress 0.75 the factor is 2 * 0.25, half of the rest alpha.
  color.a = m_restAlpha * (progress < 0.5f ? 1.0f : 2.0f * (1.0f - progress));
  m_text->SetColor(color);
}
