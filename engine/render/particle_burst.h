#pragma once
// A burst of particles: when it is enabled (unless it waits to be played) or played,
// its particles fly out
// from the object along a direction, spread over a cone, fall with gravity (rise with
// a negative one), grow or shrink and fade from the first material's colour to the end
// colour over their life. A looping burst keeps giving off particles, evenly spaced in
// time, like smoke. Each particle's path follows from its index alone, so nothing is
// simulated per frame and the game's random generator is left alone; the drawing
// backend places every particle at the time it draws.
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/color.h"
#include "engine/render/renderer.h"

namespace engine {

// One particle as the backend draws it.
struct Particle {
  glm::vec3 position;
  float size;
  Color color;
};

class ParticleBurst : public Renderer {
 public:
  static constexpr int MAX_PARTICLES = 256;

  static void DescribeFields(FieldBuilder<ParticleBurst>& f) {
    DescribeRendererFields(f);
    f.Add("count", &ParticleBurst::m_count)
        .Add("lifetime", &ParticleBurst::m_lifetime)
        .Add("speed", &ParticleBurst::m_speed)
        .Add("direction", &ParticleBurst::m_direction)
        .Add("spread", &ParticleBurst::m_spread)
        .Add("gravity", &ParticleBurst::m_gravity)
        .Add("size", &ParticleBurst::m_size)
        .Add("endColor", &ParticleBurst::m_endColor)
        .Add("loop", &ParticleBurst::m_loop)
        .Add("seed", &ParticleBurst::m_seed)
        .Add("playOnEnable", &ParticleBurst::m_playOnEnable);
  }

  // Starts the burst over from now (scaled game time).
  void Play();
  // Particles, clamped to 0..MAX_PARTICLES.
  int Count() const;
  // The index-th particle at game time now, or nothing while it is not alive.
  std::optional<Particle> At(int index, double now) const;
  double StartedAt() const { return m_started; }

 protected:
  void OnEnable() override;
  std::optional<Bounds> LocalBounds() const override;

 private:
  int m_count = 24;
  float m_lifetime = 1.0f;
  float m_speed = 10.0f;
  glm::vec3 m_direction{0.0f, 1.0f, 0.0f};
  float m_spread = 1.0f;  // 0: along the direction; 1: every way
  float m_gravity = 9.8f;
  glm::vec2 m_size{1.0f, 0.3f};  // at birth and at the end of life
  Color m_endColor{1.0f, 1.0f, 1.0f, 0.0f};
  bool m_loop = false;
  int m_seed = 1;
  bool m_playOnEnable = true;  // else it waits for Play
  bool m_played = false;
  double m_started = 0.0;
};

}  // namespace engine
