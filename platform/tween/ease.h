#pragma once
// Easing curves: how a tween's progress through one cycle maps to its value.
namespace tween {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine };

// The eased share of the way from the start value to the end value, for progress
// in [0, 1]; every curve gives exactly 0 at 0 and exactly 1 at 1.
float Evaluate(Ease ease, float progress);

}  // namespace tween
