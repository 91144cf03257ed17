// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Vehicle build record: encoding plus decoding one record (target: at most 2 µs), and one atomic save
// (temporary file, fsync, rename) into a folder under the system's temporary folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/console.h"
#include "src/garage/player_data.h"
#include "src/garage/record_file.h"

namespace {

skyway::PlayerData typicalRecord() {
    skyway::PlayerData d("vehicle_07.dat", 0.8f, 0.1f, 0.25f, 3);
    d.currentEngine = 6;
    d.currentTires = 4;
    return d;
}

void BM_RecordEncodeDecode(benchmark::State& state) {
    const auto record = typicalRecord();
    for (auto _ : state) {
        auto bytes = skyway::encodePlayerData(record);
        auto back = skyway::decodePlayerData(bytes);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_RecordEncodeDecode);

void BM_RecordAtomicSave(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "skyway-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const auto file = std::filesystem::path(folder) / "vehicle_07.dat";
    auto record = typicalRecord();
    for (auto _ : state) {
        ++record.currentTurbo;
        if (!skyway::saveRecordFile(file, record)) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordAtomicSave)->Unit(benchmark::kMicrosecond);

}  // namespace
