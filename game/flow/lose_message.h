#pragma once
// The lose panel's title: says what ended the attempt (the water, a rock, the ground, a
// touchdown too steep, a strip overshot or the level's wall) in the words the scene
// gives for each.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/text.h"

enum class LoseReason { Wall, Water, Rock, Ground, HardLanding, Overshoot };

class LoseMessage : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<LoseMessage>& f) {
    f.Add("m_title", &LoseMessage::m_title)
        .Add("m_water", &LoseMessage::m_water)
        .Add("m_rock", &LoseMessage::m_rock)
        .Add("m_wall", &LoseMessage::m_wall)
        .Add("m_ground", &LoseMessage::m_ground)
        .Add("m_hardLanding", &LoseMessage::m_hardLanding)
        .Add("m_overshoot", &LoseMessage::m_overshoot);
  }

  void Show(LoseReason reason);
  // The words shown for reason.
  const std::string& Words(LoseReason reason) const;
  // "water", "rock", "wall", "ground", "hardLanding" or "overshoot", as the run's
  // journal names them.
  static const char* Name(LoseReason reason);

 private:
  engine::Ref<engine::Text> m_title;
  std::string m_water;
  std::string m_rock;
  std::string m_wall;
  std::string m_ground;
  std::string m_hardLanding;
  std::string m_overshoot;
};
