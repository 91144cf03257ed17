// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Loading a 5 MB .glb as the game does (read, parse, check, decode the texture, build meshes and
// materials): a grid of 75 k vertices in 8 primitives and a 512x512 picture.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/speed_table.h"
#include "engine/render/model.h"
#include "tests/support/temp_folder.h"
#include "tools/modelgen/gltf_builder.h"

namespace {

// Builds a model in memory from a fixed seed, writes it to a temporary folder once, then times
// repeated reads of that file. Generation and writing happen before the timed loop. The load times
// are collected separately from the library's own timing, because the speed table gets their
// median.
std::vector<uint8_t> fiveMegabyteModel() {
    skyway::modelgen::GltfBuilder b;
    std::vector<uint8_t> rgba(512 * 512 * 4);
    uint32_t seed = 12345;
    for (size_t i = 0; i < rgba.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Alpha is opaque. A colour byte is noise of 0 to 63 plus a ramp of 0 to 191 that rises by
        // one per picture row (2048 bytes), so the sum is at most 254 and cannot wrap.
        rgba[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>((seed >> 24) / 4 + (i / 2048) % 192);
    }
    const int material = b.addMaterial("Painted", {0.8f, 0.8f, 0.8f, 1}, 0, 0.6f);
    b.material(material).pbrMetallicRoughness.baseColorTexture.index = b.addPngTexture(rgba, 512, 512, "detail");
    constexpr int kSide = 97;  // vertices along each side of a part
    int mesh = -1;
    for (int part = 0; part < 8; ++part) {
        skyway::modelgen::MeshData m;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const float u = x / float(kSide - 1), v = y / float(kSide - 1);
                // Parts lie side by side along x: part 3 spans 3 to 4.
                m.positions.push_back({u + part, std::sin(u * 9) * 0.1f, v});
                m.normals.push_back({0, 1, 0});
                m.uvs.push_back({u, v});
            }
        for (int y = 0; y + 1 < kSide; ++y)
            for (int x = 0; x + 1 < kSide; ++x) {
                const uint32_t i = static_cast<uint32_t>(y * kSide + x);
                // Two triangles per cell, wound to face up like the normals: cell 0 gives 0, 97, 1
                // and 1, 97, 98.
                m.indices.insert(m.indices.end(), {i, i + kSide, i + 1, i + 1, i + kSide, i + kSide + 1});
            }
        // The returned index goes into the next call, so the parts gather in one mesh.
        mesh = b.addPrimitive(mesh, m, material, "terrain");
    }
    b.addNode("terrain", -1, mesh);
    return b.glb();
}

void ModelLoad5MegabyteGlb(benchmark::State& state) {
    skyway::test::TempFolder folder;
    const auto file = folder / "terrain.glb";
    const auto bytes = fiveMegabyteModel();
    skyway::test::writeBytes(file, bytes);
    size_t triangles = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto model = engine::ModelCache::read(file);
        // Taken before the checks below, which therefore stay out of the median.
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!model->ok()) state.SkipWithError(model->problemSummary().c_str());
        triangles = model->triangleCount();
        benchmark::DoNotOptimize(model);
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    // Without a sample, the median's index would be out of range.
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    char figure[120];
    std::snprintf(figure, sizeof figure, "%.1f ms (median of %zu loads, %.1f MB, %zu triangles, a 512x512 picture)",
                  ms[ms.size() / 2], ms.size(), static_cast<double>(bytes.size()) / 1e6, triangles);
    bench::reportFigure("model load, a 5 MB .glb", figure);
}
// The library may call the function again with more iterations to reach two seconds; each call
// starts with no samples.
BENCHMARK(ModelLoad5MegabyteGlb)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
