/*
 * Toggles the global mute on a click and keeps the label in step by checking the audio state every
 * frame. The click handler leaves the label alone; ShowState catches up on the next update.
 */
#include "game/flow/mute_button.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/flow/game_sounds.h"

void MuteButton::OnStart() {
  auto button = Owner().GetComponent<engine::Button>();
  if (!button) {
    engine::Log::Error("MuteButton: its object has no Button, so nothing can mute the sound from the screen", &Owner());
    return;
  }
  button->AddClickListener([] {
    // Heard when the sound comes on; going off, it is silenced with the rest.
    GameSounds::Click();
    engine::Audio::SetMuted(!engine::Audio::Muted());
  });
  ShowState();
}

void MuteButton::OnUpdate() { ShowState(); }

void MuteButton::ShowState() {
  const bool muted = engine::Audio::Muted();
  // Without a label m_shown stays unchanged, so the text is still written once a label exists.
  if (m_shown == (muted ? Shown::Off : Shown::On) || !m_label) return;
  const char* text = muted ? SOUND_OFF_TEXT : SOUND_ON_TEXT;
  if (m_label->GetText() != text) m_label->SetText(text);
  m_shown = muted ? Shown::Off : Shown::On;
}
