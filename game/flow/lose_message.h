#pragma once
// The lose panel's title: says what ended the attempt (the water, a rock, the level's
// wall or a landing too steep) in the words the scene gives for each.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/text.h"

enum class LoseReason { Wall, Water, Rock, HardLanding };

class LoseMessage : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<LoseMessage>& f) {
    f.Add("m_title", &LoseMessage::m_title)
        .Add("m_water", &LoseMessage::m_water)
        .Add("m_rock", &LoseMessage::m_rock)
        .Add("m_wall", &LoseMessage::m_wall)
        .Add("m_hardLanding", &LoseMessage::m_hardLanding);
  }

  void Show(LoseReason reason);
  // "water", "rock", "wall" or "hardLanding", as the run's journal names them.
  static const char* Name(LoseReason reason);

 private:
  engine::Ref<engine::Text> m_title;
  std::string m_water;
  std::string m_rock;
  std::string m_wall;
  std::string m_hardLanding;
};
