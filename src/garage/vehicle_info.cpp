// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/vehicle_info.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "src/garage/customization_manager.h"
#include "src/garage/record_file.h"
#include "src/garage/saved_build.h"
#include "src/vehicles/vehicle_look.h"

namespace skyway {

// Keeps a garage vehicle's build in step with its stored record, its body material and its wheels.
// setUp loads or creates the build once, then paints the body and mounts the rims. Later edits
// change playerData and go through SaveData, which writes the record file directly or, inside a
// preference transaction, stages a copy that commits with it. saved_ trails playerData as the
// state a rollback returns to, so it must move on with each save. A clone drops this state and
// sets itself up again.
std::filesystem::path VehicleInfo::recordPath() const {
    return engine::Engine::current().dataFolder() / fileName;
}

std::optional<PlayerData> VehicleInfo::LoadData() const {
    engine::Engine& engine = engine::Engine::current();
    return loadBuild(engine.preferences(), engine.dataFolder(), fileName);
}

bool VehicleInfo::SaveData() {
    // With no build loaded there is nothing to write, and the result is false without a console
    // message.
    if (!playerData) return false;
    engine::Engine& engine = engine::Engine::current();
    engine::Preferences& prefs = engine.preferences();
    if (!prefs.inTransaction()) {
        saved_ = playerData;
        return saveBuild(prefs, engine.dataFolder(), fileName, *playerData);
    }
    if (!recordFilePath(engine.dataFolder(), fileName)) {  // it said why
        // A build with nowhere to go: the purchase it belongs to must not take the coins alone, and
        // an inner transaction left uncommitted rolls the whole back.
        engine::Preferences::Transaction abandoned(prefs);
        return false;
    }
    // `before` is captured ahead of the assignment to saved_ below, so it holds the build from
    // before this save. If an upgrade took currentEngine from 2 to 3, playerData already says 3
    // and saved_ still says 2, which is what a rollback puts back. The vehicle may be gone by
    // then, so the callback tests its reference first.
    prefs.onRollback([self = engine::Ref<VehicleInfo>(this), before = saved_] {
        if (!self) return;
        self->playerData = before;
        self->saved_ = before;
    });
    saved_ = playerData;
    stagePendingRecord(prefs, fileName, *playerData);
    return true;
}

void VehicleInfo::ApplyPaint() {
    if (!playerData || !bodyMat) return;
    // Alpha is left out of the record; setUp paints with an alpha of 1.
    const glm::vec4 paint = bodyMat->color();
    playerData->bodyRColor = paint.r;
    playerData->bodyGColor = paint.g;
    playerData->bodyBColor = paint.b;
    SaveData();
}

void VehicleInfo::ApplyRim(std::int32_t selectedRim) {
    if (!playerData) return;
    playerData->currentRim = selectedRim;
    SaveData();
}

// The pointer to member lets the six upgrades share one path. The parentheses are needed because
// ++ binds tighter than .* and would otherwise apply to playerData itself.
void VehicleInfo::upgrade(std::int32_t PlayerData::*level) {
    if (!playerData) return;
    ++(*playerData.*level);
    SaveData();
}

void VehicleInfo::UpgradeEngine() { upgrade(&PlayerData::currentEngine); }
void VehicleInfo::UpgradeTurbo() { upgrade(&PlayerData::currentTurbo); }
void VehicleInfo::UpgradeTires() { upgrade(&PlayerData::currentTires); }
void VehicleInfo::UpgradeTransmission() { upgrade(&PlayerData::currentTransmission); }
void VehicleInfo::UpgradeSuspension() { upgrade(&PlayerData::currentSuspension); }
void VehicleInfo::UpgradeNitro() { upgrade(&PlayerData::currentNitro); }

void VehicleInfo::setUp() {
    if (setUpDone_) return;
    // Set before the work starts, so a second call, from start or from the garage, returns at once
    // and does not mount a second set of rims.
    setUpDone_ = true;

    playerData = LoadData();
    saved_ = playerData;
    // A first build takes the colour the material has now, or white without a material, and
    // defaultTyre as its rim. It is saved at once, so the next load finds a record.
    if (!playerData) {
        const glm::vec4 paint = bodyMat ? bodyMat->color() : glm::vec4(1);
        playerData.emplace(fileName, paint.r, paint.g, paint.b, defaultTyre);
        SaveData();
    }
    if (bodyMat) bodyMat->setColor({playerData->bodyRColor, playerData->bodyGColor, playerData->bodyBColor, 1});
    mountRims();
}

// Reads playerData without a test, so it must run after setUp has filled it.
void VehicleInfo::mountRims() {
    const auto* garage = CustomizationManager::instance;
    // Kept signed so that a negative number from the record can be refused before it is used as an
    // index. With 5 rim models, 0 to 4 are accepted; 5 or -1 gives a console error and the wheels
    // keep their own meshes.
    const int rim = playerData->currentRim;
    const engine::GameObject* model =
        garage && rim >= 0 && rim < static_cast<int>(garage->rimModels.size()) ? garage->rimModels[rim] : nullptr;
    if (!model) {
        engine::Console::error("VehicleInfo " + fileName + ": no rim model number " + std::to_string(rim));
        return;
    }
    for (engine::Transform* point : wheelTransforms) {
        if (auto* wheelMesh = point->gameObject().getComponent<engine::MeshRenderer>()) wheelMesh->setEnabled(false);
        engine::GameObject* copy = engine::Engine::current().world().instantiate(*model, point);
        // Clears whatever offset and turn the model carries, so the rim sits exactly on its mount
        // point. glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
        copy->transform().setLocalPosition(glm::vec3(0));
        copy->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        // An axle point shows the rim on both of its wheels.
        if (auto* pair = point->gameObject().getComponent<WheelPair>()) pair->dressRim(*copy);
    }
}

void VehicleInfo::Delete() {
    for (engine::Transform* point : wheelTransforms) {
        // A bare mount point has no first child to take, so it is skipped.
        if (point->childCount() == 0) continue;
        // Gone from the wheel now, so an Add in the same frame mounts the first child again.
        engine::GameObject& rim = point->child(0)->gameObject();
        rim.transform().setParent(nullptr, false);
        rim.setActive(false);
        engine::Engine::current().world().destroy(&rim);
    }
}

// Mounts on top of whatever is there, so replacing rims takes a Delete first. Unlike mountRims, it
// leaves the wheel's own mesh showing.
void VehicleInfo::Add() {
    if (!rimModel) return;
    for (size_t i = 0; i < wheelTransforms.size(); ++i) {
        engine::GameObject* copy = engine::Engine::current().world().instantiate(*rimModel, wheelTransforms[i]);
        copy->transform().setLocalPosition(glm::vec3(0));
        // Of four wheels, numbers 0 and 2 are turned 180 degrees about the vertical axis, and 1
        // and 3 are not.
        const glm::quat turn = i % 2 == 0 ? glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)) : glm::quat(1, 0, 0, 0);
        copy->transform().setLocalRotation(turn);
    }
}

void VehicleInfo::onCloned(const engine::CloneMap& map) {
    // The cloned list still points at the original's wheels. The loop variable is a reference to
    // the pointer, so each entry is replaced in place with its counterpart in the clone.
    for (auto*& point : wheelTransforms) point = &map(&point->gameObject())->transform();
    rimModel = map(rimModel);
    // Without this reset the clone would count as set up and share the original's build; cleared,
    // its own setUp loads the record that fileName names.
    playerData.reset();
    saved_.reset();
    setUpDone_ = false;
}

}  // namespace skyway
