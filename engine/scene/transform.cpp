// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {
// Stores each transform's pose relative to its parent and works out the world pose only when it is
// read. Setters change local values and mark the transform and its descendants dirty;
// `localToWorld` then refreshes matrix, rotation and scale together, parents first. The rule that
// holds this together is that everything below a dirty transform is dirty too, which lets
// `markDirty` stop early. World-space setters convert through the parent and end in the local
// ones. Euler angles are in degrees and are read back wrapped into one turn from 0.
float wrapDegrees(float a) {
    float w = std::fmod(a, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
    if (w >= 360.0f) w -= 360.0f;
    return w;
}
}  // namespace

glm::quat quatFromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;  // Z first, then X, then Y
}

glm::vec3 eulerFromQuat(const glm::quat& qIn) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m = Ry * Rx * Rz; m[col][row] in glm.
    const float sinX = -m[2][1];
    float x, y, z;
    // Near 90 degrees of X the cosine of X approaches zero, and with it both arguments of each
    // atan2 below, so Y and Z can no longer be told apart. The limit is reached at about 89.74
    // degrees.
    if (std::abs(sinX) < 0.99999f) {
        x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: fold Z into Y
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // Only the combined turn is left to recover: angles (90, 50, 20) read back as (90, 30, 0),
        // which is the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

void Transform::markDirty() {
    // Already changed since the pose was last worked out: so are the children, and the watcher knows.
    if (dirty_) return;
    // Flag and version change before the watcher is called, so a watcher that reads the pose at
    // once gets the new one.
    dirty_ = true;
    ++poseVersion_;
    if (watcher_) watcher_->transformChanged(*this);
    for (auto* c : children_) c->markDirty();
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const glm::quat& r) {
    // Normalizing here keeps rounding errors from building up when rotations are multiplied again
    // and again, as in `rotate`.
    localRotation_ = glm::normalize(r);
    markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markDirty();
}
glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(quatFromEuler(d)); }

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        // translate * rotate * scale, written out: the same numbers without two full matrix products.
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        const glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0), glm::vec4(r[1] * localScale_.y, 0),
                              glm::vec4(r[2] * localScale_.z, 0), glm::vec4(localPosition_, 1));
        if (parent_) {
            world_ = parent_->localToWorld() * local;  // the parent's pose is now worked out too
            worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
            // Multiplied axis by axis, so this is only approximate when a rotated child sits under
            // an unevenly scaled parent; the matrix holds the exact result.
            worldScale_ = parent_->worldScale_ * localScale_;
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
            worldScale_ = localScale_;
        }
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
    // Called for its effect: it refreshes the cached rotation if the pose is dirty.
    localToWorld();
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    localToWorld();
    return worldScale_;
}

void Transform::setPosition(const glm::vec3& p) {
    setLocalPosition(parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1)) : p);
}

void Transform::setRotation(const glm::quat& r) {
    // World rotation is parent times local, so the parent's inverse goes on the left to get the
    // local part.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(quatFromEuler(d)); }

void Transform::rotate(const glm::vec3& localEulerDegrees) {
    // Multiplying on the right turns the object about its own axes, not its parent's.
    setLocalRotation(localRotation_ * quatFromEuler(localEulerDegrees));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, and normalizing it would divide by
    // almost zero; the rotation is left alone.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->isChildOf(*this))) return;  // would make a cycle
    // The world pose must be read before the links change, since it is worked out through the old
    // parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        // The fields are written directly, so that watcher and children are told once, below, when
        // the whole pose is in place.
        localPosition_ = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(worldPos, 1)) : worldPos;
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRot) : worldRot;
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1);
        // The sign is split off so the divisor can be kept above zero: world scale 3 under a
        // parent scale of -2 gives 3 / 2 * -1 = -1.5. A parent scale of 0 gives 0 instead of
        // infinity.
        localScale_ = worldScale / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps);
    }
    // `markDirty` does nothing on a dirty transform, so the flag is cleared to make sure the
    // change reaches the watcher and the children.
    dirty_ = false;
    markDirty();
    World& world = owner_.world();
    // Becoming a root leaves the object in the scene it was in; only a new parent from another
    // scene moves it.
    if (parent_ && parent_->owner_.scene() != owner_.scene()) world.moveToScene(owner_, *parent_->owner_.scene());
    world.refreshActivation(owner_);
}

// Follows names downwards one level per part; an empty path gives this transform itself. Among
// siblings of the same name the first is taken, with no return to try the others if the rest of
// the path fails below it.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : at->children_)
            if (c->owner_.name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        // "A/B" leaves "B" for the next round. After the last part the rest is empty, which ends
        // the loop; "A/" therefore finds the same child as "A".
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Walks up from this transform, itself included, so it is true when both are the same.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::siblingIndex() const {
    // Roots have no sibling list here, so they all report 0.
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

}  // namespace engine
