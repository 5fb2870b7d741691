#pragma once
// A voice that sounds until it is faded out: an engine-like drone (a few harmonics with
// a slow flutter) whose pitch and volume glide to the values last set, so that changes
// every frame never click.
namespace engine {

class LoopVoice {
 public:
  // Seconds in which pitch and volume cover about two thirds of a change.
  static constexpr double GLIDE_SECONDS = 0.06;

  // A new voice starts at hz and rises from silence.
  explicit LoopVoice(float hz) : m_hz(hz), m_targetHz(hz) {}

  void SetTarget(float hz, float volume);
  void FadeOut() { m_targetVolume = 0.0f; }
  // Faded out and quiet: the voice can be dropped.
  bool Finished() const;
  float Hz() const { return m_hz; }
  float Volume() const { return m_volume; }

  // The next sample; advances pitch, volume and phase.
  float Next();

 private:
  float m_hz;
  float m_targetHz;
  float m_volume = 0.0f;
  float m_targetVolume = 0.0f;
  double m_phase = 0.0;
};

}  // namespace engine
