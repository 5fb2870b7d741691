#pragma once
// The on-screen sound switch: a click on the button of its object mutes or unmutes the
// game (the choice is kept in the preferences store), and its label shows the state,
// whichever way it was changed.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

class MuteButton : public engine::Component {
 public:
  static constexpr const char* SOUND_ON_TEXT = "Sound on";
  static constexpr const char* SOUND_OFF_TEXT = "Sound off";

  static void DescribeFields(engine::FieldBuilder<MuteButton>& f) { f.Add("m_label", &MuteButton::m_label); }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  // Writes the label when the state differs from what it last showed.
  void ShowState();

  enum class Shown { Nothing, On, Off };
  engine::Ref<engine::Text> m_label;
  Shown m_shown = Shown::Nothing;
};
