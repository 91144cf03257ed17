// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The quality presets, read from the content's settings/quality.json.
#include <array>
#include <filesystem>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/platform/json_reader.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

constexpr const char* kPresetFile = "settings/quality.json";
constexpr const char* kPresetNames[3] = {"low", "medium", "high"};

// Every preset from the file; a field that is missing or out of range is reported and keeps the
// full-quality default of QualityPreset, as does every preset of a file that can't be read.
std::array<QualityPreset, 3> readPresets(const std::filesystem::path& folder) {
    std::array<QualityPreset, 3> presets{};
    const JsonReader reader(kPresetFile, JsonReader::Policy::KeepDefault);
    const auto document = reader.parseFile(folder / kPresetFile, 64 * 1024);
    if (!document) {
        Console::error(std::string("Graphics presets not read (") + kPresetFile +
                       "): every preset draws at full quality");
        return presets;
    }
    const JsonValue root = reader.root(*document);
    for (int i = 0; i < 3; ++i) {
        const JsonValue p = root["presets"][kPresetNames[i]].required();
        QualityPreset& q = presets[static_cast<size_t>(i)];
        const QualityPreset d;
        q.resolutionScale = p["resolutionScale"].required().asFloat(d.resolutionScale, 0.25f, 1.0f);
        q.shadows = p["shadows"].required().asBool(d.shadows);
        q.shadowMapSize = p["shadowMapSize"].required().asInt(d.shadowMapSize, 256, 4096);
        q.particleShare = p["particleShare"].required().asFloat(d.particleShare, 0.0f, 1.0f);
        q.screenEffects = p["screenEffects"].required().asBool(d.screenEffects);
        q.msaaSamples = p["msaaSamples"].required().asInt(d.msaaSamples, 0, 16);
        q.fxaa = p["fxaa"].required().asBool(d.fxaa);
        q.fullMaterials = p["fullMaterials"].required().asBool(d.fullMaterials);
        q.trilinearFiltering = p["trilinearFiltering"].required().asBool(d.trilinearFiltering);
    }
    return presets;
}

}  // namespace

const QualityPreset& QualityPreset::forLevel(int level) {
    // Read once per content folder (tests and tools may run engines on other folders in turn).
    static std::array<QualityPreset, 3> presets{};
    static std::filesystem::path readFrom;
    static bool read = false;
    const std::filesystem::path folder = Engine::exists() ? Engine::current().assetsFolder() : std::filesystem::path();
    if (!folder.empty() && (!read || folder != readFrom)) {
        presets = readPresets(folder);
        readFrom = folder;
        read = true;
    }
    return presets[static_cast<size_t>(level < 0 ? 0 : level > 2 ? 2 : level)];
}

}  // namespace engine
