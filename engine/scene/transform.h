// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Position, rotation and scale of a game object relative to its parent, and the world pose derived
// from the chain of parents. World axes: +X right, +Y up, +Z forward.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Transform;

// Told when a watched transform's world pose may have changed (its own move or a parent's), or its
// object's layer changed. The physics world watches the transforms of its static colliders, so each
// step re-places only those that moved instead of looking at every one.
class TransformWatcher {
public:
    virtual void transformChanged(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local pose (relative to the parent).
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& r);
    void setLocalScale(const glm::vec3& s);
    // Euler angles in degrees, each in 0..360, applied Z first, then X, then Y.
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& r);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    const glm::mat4& localToWorld() const;
    // Changes whenever the world pose may have changed (own or a parent's), so engine parts can tell
    // a moved object without comparing matrices. Read it after localToWorld() to remember a pose.
    std::uint32_t poseVersion() const { return poseVersion_; }
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

    // At most one watcher per transform (null: none).
    void setWatcher(TransformWatcher* watcher) { watcher_ = watcher; }
    TransformWatcher* watcher() const { return watcher_; }
    // Tells the watcher of a change that is not a move (the object's layer).
    void notifyWatcher() {
        if (watcher_) watcher_->transformChanged(*this);
    }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 transformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1)); }
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const { return glm::vec3(worldToLocal() * glm::vec4(p, 1)); }
    glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 inverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const glm::vec3& localEulerDegrees);
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // With `keepWorldPose` the object stays where it is in the world; otherwise its local pose is
    // kept and it moves with the new parent.
    void setParent(Transform* parent, bool keepWorldPose = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const { return children_.at(index); }
    Transform* find(std::string_view childName) const;  // direct child by name, or a "a/b/c" path
    Transform* root();
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;

private:
    friend class World;
    void markDirty();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    // The world pose, worked out from the parent chain when first asked for after a change.
    mutable glm::mat4 world_{1};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::vec3 worldScale_{1};
    mutable bool dirty_ = true;
    std::uint32_t poseVersion_ = 0;
    TransformWatcher* watcher_ = nullptr;
};

// Conversions with the game's Euler convention (degrees; Z, then X, then Y).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);  // each angle in [0, 360)

}  // namespace engine
