#pragma once
// Where the camera goes after a crash: back from the crash along the way it looked, and
// up, far enough to show the crash in its place, then lifted clear of every obstacle it
// would end inside.
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/bounds.h"

namespace CrashCamera {

inline constexpr float PULL_BACK_SECONDS = 1.0f;

// The place for a camera at camera after a crash at crash: at least PULL_BACK_DISTANCE
// from it, and at least CLEARANCE outside each of the obstacles' boxes.
glm::vec3 Place(const glm::vec3& camera, const glm::vec3& crash, const std::vector<engine::Bounds>& obstacles);

}  // namespace CrashCamera
