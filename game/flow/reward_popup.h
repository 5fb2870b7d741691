#pragma once
// A short message that pops up, rises and fades out (a ring passed). The text object
// is shown only while the message plays.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/text.h"

class RewardPopup : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<RewardPopup>& f) {
    f.Add("m_text", &RewardPopup::m_text)
        .Add("m_duration", &RewardPopup::m_duration)
        .Add("m_rise", &RewardPopup::m_rise);
  }

  // Plays `message` from the start, replacing one that is playing.
  void Show(const std::string& message);
  // Ends a message being shown at once.
  void Hide();
  bool Playing() const { return m_remaining > 0.0f; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Place(float progress);

  engine::Ref<engine::Text> m_text;
  float m_duration = 1.2f;  // seconds
  float m_rise = 160.0f;    // canvas units over the whole message
  float m_remaining = 0.0f;
  glm::vec2 m_restPosition{0.0f};
  float m_restAlpha = 1.0f;
};
