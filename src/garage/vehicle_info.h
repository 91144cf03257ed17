// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A garage vehicle model's build: loads (or creates) the vehicle's record when the model first
// becomes active, paints the body and mounts the rim models. The garage and the paint and rim
// panels change the build only through the operations here, and each one saves the whole record.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "src/garage/player_data.h"

namespace skyway {

class VehicleInfo : public engine::Cloneable<VehicleInfo> {
public:
    // Rim mount points, one per wheel. Each carries the wheel's own mesh (hidden once a rim is
    // mounted) and no children of its own, so the mounted rim model is always its first child.
    std::vector<engine::Transform*> wheelTransforms;
    engine::MaterialRef bodyMat;               // its main colour is the body paint
    std::int32_t defaultTyre = 0;              // rim index of a freshly created record
    std::optional<PlayerData> playerData;      // the loaded or freshly created record
    std::string fileName;                      // record file in the data folder, distinct per vehicle
    engine::GameObject* rimModel = nullptr;    // what `Add` mounts

    // The vehicle's saved build, or none (no record yet, unreadable, or not a build record): its
    // record file, brought up to date first from a bought build the file has not caught up with
    // (see saved_build.h).
    std::optional<PlayerData> LoadData() const;
    // Writes playerData to the vehicle's file; false (with a console error) when it could not.
    // Inside a preference transaction (a purchase) it is kept in the preferences store instead, to
    // land with the coins, and put back as it was if the transaction rolls back; the purchase writes
    // the file with a SaveData after its commit.
    bool SaveData();
    // Makes the paint the panel has put on bodyMat permanent.
    void ApplyPaint();
    // Makes the rim the panel has mounted permanent.
    void ApplyRim(std::int32_t selectedRim);
    // One level up and saved. The garage enforces the caps.
    void UpgradeEngine();
    void UpgradeTurbo();
    void UpgradeTires();
    void UpgradeTransmission();
    void UpgradeSuspension();
    void UpgradeNitro();

    // Maintenance, for preparing vehicle models: unmount every wheel's rim / mount rimModel on
    // every wheel (the even-numbered ones turned half a turn).
    void Delete();
    void Add();

    // The set-up of a first activation, run now if it has not run yet; the garage calls it to make
    // sure the record is loaded before it reads it.
    void setUp();
    std::filesystem::path recordPath() const;

    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "VehicleInfo"; }

protected:
    // Start rather than awake: the garage's rim list is in place once every object of the scene is awake.
    void start() override { setUp(); }

private:
    void upgrade(std::int32_t PlayerData::*level);
    void mountRims();

    bool setUpDone_ = false;
    std::optional<PlayerData> saved_;  // the build as last loaded or saved
};

}  // namespace skyway
