// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Inside engine/physics only: Bullet's headers and conversions to the engine's math types.
// Bullet is the distribution's single-precision build; nothing here may change btScalar.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::bt {

inline btVector3 vec(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion quat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat quat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform pose(const glm::vec3& p, const glm::quat& q) { return btTransform(quat(q), vec(p)); }

// What a Bullet object's user index says it is.
enum ObjectKind : int { kStandaloneCollider = 1, kBody = 2 };

}  // namespace engine::bt
