/*
 * Clamps progress to [0, 1] and bends it by the chosen curve, keeping no state.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tween {

float Evaluate(Ease ease, float progress) {
  const float t = std::clamp(progress, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      // Both halves meet at t = 0.5, where 1 - 2 * 0.5 * 0.5 = 0.5; t = 0.25 gives 0.125.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InOutSine:
      if (t >= 1.0f) return 1.0f;  // the cosine form leaves a rounding error at the end
      return 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * t));
  }
  return t;
}

}  // namespace tween
