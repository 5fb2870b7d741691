#include "game/flow/crash_camera.h"

#include <algorithm>

namespace CrashCamera {

namespace {
constexpr float PULL_BACK_DISTANCE = 60.0f;  // world units from the crash
constexpr float RISE = 0.5f;                 // upwards for each unit back: about 27 degrees
constexpr float CLEARANCE = 3.0f;            // world units outside an obstacle's box

bool Inside(const engine::Bounds& box, const glm::vec3& p) {
  return glm::all(glm::lessThan(box.Min(), p)) && glm::all(glm::lessThan(p, box.Max()));
}
}  // namespace

glm::vec3 Place(const glm::vec3& camera, const glm::vec3& crash, const std::vector<engine::Bounds>& obstacles) {
  glm::vec3 back(camera.x - crash.x, 0.0f, camera.z - crash.z);
  back = glm::length(back) > 1e-3f ? glm::normalize(back) : glm::vec3(0.0f, 0.0f, -1.0f);
  const glm::vec3 away = glm::normalize(back + glm::vec3(0.0f, RISE, 0.0f));
  glm::vec3 place = crash + away * std::max(PULL_BACK_DISTANCE, glm::distance(camera, crash));
  // Each lift ends on the top of a box the place was inside, so no box lifts it twice.
  for (std::size_t lifts = 0; lifts <= obstacles.size(); ++lifts) {
    bool lifted = false;
    for (engine::Bounds box : obstacles) {
      box.extents += glm::vec3(CLEARANCE);
      if (!Inside(box, place)) continue;
      place.y = box.Max().y;
      lifted = true;
    }
    if (!lifted) break;
  }
  return place;
}

}  // namespace CrashCamera
