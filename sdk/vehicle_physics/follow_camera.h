// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Stand-in for the vehicle-physics package's follow camera: a smooth chase behind a target vehicle
// that keeps its height through jumps and eases in after landings, and, on the same object, the
// fly-by animator whose integer "take" plays one of three start shots around the target.
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class Camera;
}

namespace sdk {

class FollowCamera : public engine::Cloneable<FollowCamera> {
public:
    engine::Ref<engine::Component> target;  // any component of the chased vehicle (its drive component)
    float distance = 6.5f;       // behind the target
    float height = 2.4f;         // above it
    float lookHeight = 0.8f;     // aims this far above the target's origin
    float followSpeed = 6;       // how fast the camera closes in, per second
    float heightSpeed = 3;       // vertical follow, slower, so jumps and landings do not jolt
    float turnSpeed = 4;         // how fast it swings round behind a new heading

    // The switch, as the package names it.
    bool isOn() const { return enabled(); }
    void setOn(bool on) { setEnabled(on); }
    // The camera it moves (field of view); on its own object.
    engine::Camera* camera() const;
    // Jumps straight to the chase position (after a respawn).
    void snap();

    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "FollowCamera"; }

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    glm::vec3 chaseHeading();
    glm::vec3 heading_{0, 0, 1};
    bool placed_ = false;
};

// The start fly-bys: "take" 1 sweeps low past the nose, 2 circles the car at mid height, 3 drops in
// from high behind. 0 holds the camera where it is.
class FlyByAnimator : public engine::Cloneable<FlyByAnimator> {
public:
    engine::Ref<engine::Component> target;  // when none, the FollowCamera's target on the same object

    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    float shotTime() const { return time_; }

    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "FlyByAnimator"; }

protected:
    void lateUpdate() override;

private:
    int take_ = 0;
    float time_ = 0;
};

}  // namespace sdk
