/*
 * Copies vectors, rotations and poses between GLM and Bullet, with no change of units or axes.
 */
#pragma once
// Conversions between the engine's GLM values and Bullet's.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

inline btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBullet(const glm::quat& rotation, const glm::vec3& position) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}
inline glm::vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// GLM's constructor takes w first and Bullet's takes it last, hence the different order.
inline glm::quat FromBullet(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine
