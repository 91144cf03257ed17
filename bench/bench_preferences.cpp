// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The preferences store's two hot paths: a write committed to disk, and a read from memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/preferences.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temp folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "skyway-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        prefs_.emplace(folder_ / "preferences.db");
        // A store the size a player's grows to: every key of the game and some.
        for (int i = 0; i < 100; ++i) prefs_->setInt("Key" + std::to_string(i), i);
    }
    ~BenchStore() {
        prefs_.reset();
        fs::remove_all(folder_);
    }
    engine::Preferences& prefs() { return *prefs_; }

private:
    fs::path folder_;
    std::optional<engine::Preferences> prefs_;
};

void BM_PreferencesCommittedWrite(benchmark::State& state) {
    BenchStore store;
    int coins = 0;
    for (auto _ : state) store.prefs().setInt("Coins", ++coins);
}
BENCHMARK(BM_PreferencesCommittedWrite)->Unit(benchmark::kMicrosecond);

void BM_PreferencesRead(benchmark::State& state) {
    BenchStore store;
    store.prefs().setInt("Coins", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(store.prefs().getInt("Coins"));
}
BENCHMARK(BM_PreferencesRead)->Unit(benchmark::kMicrosecond);

}  // namespace
