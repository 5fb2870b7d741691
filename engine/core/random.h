#pragma once
// The engine's one global random generator (xorshift128), with integer ranges whose
// first bound is included and second excluded in either direction.
#include <array>
#include <cstdint>

namespace engine {

class Random {
 public:
  struct State {
    std::array<std::uint32_t, 4> words{};
    bool operator==(const State&) const = default;
  };

  static void InitState(std::uint32_t seed);
  // The fixed state every engine starts from, so that unseeded runs repeat too.
  static void ResetState();
  static State GetState();
  static void SetState(const State& state);

  // Range(90, 120) gives 90..119; Range(-90, -120) gives -90..-119; equal bounds give the bound.
  static int Range(int first, int second);
  // Uniform float in [min, max], both included.
  static float Range(float min, float max);
  // Uniform float in [0, 1].
  static float Value();
  static std::uint32_t NextUInt();
};

}  // namespace engine
