/*
 * Synthesizes the one-shot effects by layering tones or stringing notes together, and ties each
 * recipe to a name in the sound bank, so that playback asks for a sound by name alone. The engine
 * hum takes another path: it has no recipe in Register, and Hum instead sets the frequency and
 * volume of a loop. Nothing is remembered between calls, so the hum follows whatever speed and
 * pitch the latest call passed.
 */
#include "game/flow/game_sounds.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/synth.h"

namespace {

using engine::Note;
using engine::Sound;
using engine::Synth;
using engine::ToneShape;
using engine::Waveform;

// The volume climbs from idle and meets its cap at a speed of about 108, well before the frequency
// meets its own at about 265 in level flight.
constexpr float HUM_IDLE_VOLUME = 0.12f;
constexpr float HUM_VOLUME_PER_SPEED = 0.0012f;
constexpr float HUM_MAX_VOLUME = 0.25f;
constexpr float HUM_STEEPEST_CLIMB = -50.0f;  // degrees of pitch the hum follows
constexpr float HUM_STEEPEST_DIVE = 80.0f;

Sound MakeClick() { return Synth::Tone({Waveform::Square, 1200, 900, 0.04, 0.2f, 0.001, 0.012}); }

// A rising saw and a swelling rush of air.
Sound MakeBoost() {
  Sound sound = Synth::Tone({Waveform::Saw, 180, 720, 0.45, 0.18f, 0.01, 0.3});
  Synth::Add(sound, Synth::Tone({Waveform::Noise, 800, 5000, 0.45, 0.3f, 0.12, 0.2, 7}), 0.0);
  return sound;
}

// Two bell-like partials a fifth apart.
Sound MakeRing() {
  Sound sound = Synth::Tone({Waveform::Sine, 1318.5, 1318.5, 0.6, 0.3f, 0.002, 0.18});
  Synth::Add(sound, Synth::Tone({Waveform::Sine, 1975.5, 1975.5, 0.6, 0.25f, 0.002, 0.2}), 0.06);
  return sound;
}

// The canopy opening: a soft thump of cloth.
Sound MakeParachute() { return Synth::Tone({Waveform::Noise, 3000, 400, 0.3, 0.5f, 0.01, 0.08, 11}); }

// The noise sweep and the low falling sine start together, at offset 0.0.
Sound MakeSplash() {
  Sound sound = Synth::Tone({Waveform::Noise, 6000, 300, 1.2, 0.9f, 0.01, 0.35, 23});
  Synth::Add(sound, Synth::Tone({Waveform::Sine, 120, 50, 0.4, 0.5f, 0.002, 0.12}), 0.0);
  return sound;
}

// A low blast, its rumble, and the debris a moment later.
Sound MakeCrash() {
  Sound sound = Synth::Tone({Waveform::Noise, 2500, 150, 1.5, 1.0f, 0.002, 0.45, 31});
  Synth::Add(sound, Synth::Tone({Waveform::Square, 90, 35, 0.6, 0.4f, 0.002, 0.2}), 0.0);
  Synth::Add(sound, Synth::Tone({Waveform::Noise, 8000, 1000, 0.5, 0.4f, 0.005, 0.12, 37}), 0.15);
  return sound;
}

Sound MakePassenger() { return Synth::Tone({Waveform::Triangle, 520, 780, 0.09, 0.25f, 0.005, 0.05}); }

// A rising arpeggio, a turn and a held high note: about two seconds.
Sound MakeWin() {
  return Synth::Melody(
      {Waveform::Triangle, 1, 1, 0, 0.3f, 0.005, 0.2},
      {{523.25, 0.14}, {659.25, 0.14}, {783.99, 0.14}, {1046.5, 0.3}, {783.99, 0.14}, {1046.5, 0.14}, {1318.5, 0.7}});
}

// Four falling notes, the last held about three times as long as the others.
Sound MakeLose() {
  return Synth::Melody({Waveform::Triangle, 1, 1, 0, 0.3f, 0.005, 0.25},
                       {{392.0, 0.18}, {370.0, 0.18}, {349.2, 0.18}, {293.7, 0.55}});
}

}  // namespace

void GameSounds::Register() {
  engine::SoundBank::Define(GameSounds::CLICK, MakeClick);
  engine::SoundBank::Define(GameSounds::BOOST, MakeBoost);
  engine::SoundBank::Define(GameSounds::RING, MakeRing);
  engine::SoundBank::Define(GameSounds::PARACHUTE, MakeParachute);
  engine::SoundBank::Define(GameSounds::SPLASH, MakeSplash);
  engine::SoundBank::Define(GameSounds::CRASH, MakeCrash);
  engine::SoundBank::Define(GameSounds::PASSENGER, MakePassenger);
  engine::SoundBank::Define(GameSounds::WIN, MakeWin);
  engine::SoundBank::Define(GameSounds::LOSE, MakeLose);
}

// At speed 100 in level flight this gives 55 + 100 * 1.3 = 185 Hz at volume 0.24. A negative speed
// counts as standstill.
void GameSounds::Hum(float flightSpeed, float pitch, bool silent) {
  const float speed = std::max(flightSpeed, 0.0f);
  // The clamp keeps load between 0.8 and 1.32, so 185 Hz becomes 148 in the steepest climb and
  // about 244 in the steepest dive.
  const float load = 1.0f + HUM_SHARE_PER_DEGREE * std::clamp(pitch, HUM_STEEPEST_CLIMB, HUM_STEEPEST_DIVE);
  const float hz = std::min((HUM_IDLE_HZ + speed * HUM_HZ_PER_SPEED) * load, HUM_MAX_HZ);
  // Silence only zeroes the volume; the loop is still given its frequency.
  const float volume = silent ? 0.0f : std::min(HUM_IDLE_VOLUME + speed * HUM_VOLUME_PER_SPEED, HUM_MAX_VOLUME);
  engine::Audio::SetLoop(ENGINE, hz, volume);
}

void GameSounds::Click() { engine::Audio::Play(CLICK); }
