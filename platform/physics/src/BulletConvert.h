/*
 * Copies vectors, rotations and poses between glm and Bullet component by component, so nothing
 * depends on the two libraries storing them alike.
 */
#pragma once
// Conversions between the layer's glm types and Bullet's.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/Types.h"

namespace engine::physics::detail {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }

inline Vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// glm's constructor takes w first, Bullet's takes it last: identity is (1, 0, 0, 0) here and (0,
// 0, 0, 1) in toBt.
inline Quat toGlm(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline Pose toPose(const btTransform& t) { return {toGlm(t.getOrigin()), toGlm(t.getRotation())}; }

inline btTransform localTransform(Vec3 center, Quat orientation) {
  return btTransform(toBt(orientation), toBt(center));
}

}  // namespace engine::physics::detail
