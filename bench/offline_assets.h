// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A copy of the game's content whose web addresses and ping target point at this machine, so a
// benchmark that runs the whole game never reaches out (the requests fail at once on a closed
// loopback port and the game carries on as it does offline).
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/temp_folder.h"

namespace skyway::bench {

class OfflineAssets {
public:
    OfflineAssets() {
        namespace fs = std::filesystem;
        fs::copy(SKYWAY_ASSETS_DIR, folder_.path(), fs::copy_options::recursive);
        patch("settings/ads.json", "configUrl", "http://127.0.0.1:9/ads?time=");
        patch("settings/app.json", "pingTarget", "127.0.0.1");
        patch("settings/localization.json", "translationServer", "http://127.0.0.1:9");
    }
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    void patch(const char* file, const char* key, const char* value) {
        const auto path = folder_.path() / file;
        nlohmann::json json = nlohmann::json::parse(std::ifstream(path), nullptr, false);
        if (!json.is_object()) return;
        json[key] = value;
        std::ofstream(path, std::ios::trunc) << json.dump(2);
    }

    skyway::test::TempFolder folder_;
};

}  // namespace skyway::bench
