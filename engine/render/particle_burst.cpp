/*
 * Works out each particle from its index, the seed and the time since Play, storing nothing per
 * particle. Play only records the start; At derives age, heading, position, size and colour for
 * whatever time is asked, so calls may come in any order. The object's current transform is
 * applied, so particles in flight move and turn with it.
 */
#include "engine/render/particle_burst.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// A value in [0, 1) from an index, a channel and a seed; the same for the same three.
float Hashed(int index, int channel, int seed) {
  // Unsigned arithmetic wraps; the products of signed ones would overflow.
  auto n = (static_cast<unsigned>(index) * 73856093U) ^ (static_cast<unsigned>(channel) * 19349663U) ^
           (static_cast<unsigned>(seed) * 83492791U);
  n = (n ^ (n >> 13U)) * 1274126177U;
  n ^= n >> 16U;
  // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216 and never rounds
  // up to 1.
  return static_cast<float>(n & 0xffffffU) / static_cast<float>(0x1000000);
}

Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleBurst::OnEnable() {
  Renderer::OnEnable();
  if (m_playOnEnable) Play();
}

void ParticleBurst::Play() {
  m_started = Time::Now();
  m_played = true;
}

int ParticleBurst::Count() const { return std::clamp(m_count, 0, MAX_PARTICLES); }

std::optional<Particle> ParticleBurst::At(int index, double now) const {
  // The negated test also refuses a NaN lifetime.
  if (!m_played || index < 0 || index >= Count() || !(m_lifetime > 0.0f)) return std::nullopt;
  const double since = now - m_started;
  double age = since;
  if (m_loop) {
    // Births spaced evenly over one life, then again every life.
    const double birth = static_cast<double>(m_lifetime) * index / Count();
    if (since < birth) return std::nullopt;
    // With lifetime 2 and 4 particles, index 3 is first born at 1.5; at 4.0 its age is fmod(2.5,
    // 2) = 0.5.
    age = std::fmod(since - birth, static_cast<double>(m_lifetime));
  }
  if (age < 0.0 || age >= m_lifetime) return std::nullopt;
  const auto t = static_cast<float>(age);
  // A direction in the cone round m_direction: a random unit vector pulled towards it.
  const float z = 2.0f * Hashed(index, 0, m_seed) - 1.0f, angle = glm::two_pi<float>() * Hashed(index, 1, m_seed);
  const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  const glm::vec3 any(ring * std::cos(angle), z, ring * std::sin(angle));
  const glm::vec3 axis = glm::length(m_direction) > 0.0f ? glm::normalize(m_direction) : glm::vec3(0, 1, 0);
  // At full spread the random part is 1.5 long against an axis of 1, so a particle may fly
  // backwards; near spread 2/3 the two can cancel, and the axis is used instead.
  glm::vec3 heading = axis + std::clamp(m_spread, 0.0f, 1.0f) * 1.5f * any;
  heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : axis;
  const Transform& transform = GetTransform();
  const glm::vec3 velocity = transform.Rotation() * heading * (m_speed * (0.55f + 0.45f * Hashed(index, 2, m_seed)));
  const float life = t / m_lifetime;
  Particle particle;
  particle.position = transform.Position() + velocity * t + glm::vec3(0.0f, -0.5f * m_gravity * t * t, 0.0f);
  particle.size = m_size.x + (m_size.y - m_size.x) * life;
  const std::shared_ptr<Material> material = SharedMaterial();
  particle.color = Mix(material ? material->GetColor() : Color::White(), m_endColor, life);
  return particle;
}

std::optional<Bounds> ParticleBurst::LocalBounds() const {
  // Adds a whole life at top speed, the full drop and the larger size, whatever the heading: 10 +
  // 4.9 + 1 = 15.9 with the defaults.
  const float reach =
      m_speed * m_lifetime + 0.5f * std::abs(m_gravity) * m_lifetime * m_lifetime + std::max(m_size.x, m_size.y);
  Bounds bounds;
  bounds.extents = glm::vec3(reach);
  return bounds;
}

}  // namespace engine
