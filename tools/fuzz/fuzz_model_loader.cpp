// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// libFuzzer target for the model loader: any bytes may sit in a .glb or .gltf file, so parsing must
// never crash, read outside a buffer or allocate from an unchecked count, and whatever it returns
// must be safe to instance and draw: every index inside its mesh, every stream one entry per
// vertex, every node link inside the node list, and the node tree free of loops.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/model.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto model = engine::parseModel({data, size}, "fuzz.glb", {}, /*decodeTextures=*/true);
    check(model != nullptr);
    check(model->failed == false || !model->problems.empty());  // a refusal always says why
    for (const auto& group : model->meshes)
        for (const auto& p : group.primitives) {
            check(p.mesh && p.material);
            const auto& m = *p.mesh;
            check(m.indices.size() % 3 == 0);
            for (auto i : m.indices) check(i < m.vertices.size());
            check(m.tangents.empty() || m.tangents.size() == m.vertices.size());
            check(m.uv2.empty() || m.uv2.size() == m.vertices.size());
        }
    const size_t nodes = model->nodes.size();
    for (const auto& n : model->nodes) {
        check(n.mesh < static_cast<int>(model->meshes.size()));
        for (int c : n.children) check(c >= 0 && static_cast<size_t>(c) < nodes);
    }
    // Walking down from the roots reaches each node at most once.
    std::vector<bool> seen(nodes, false);
    std::vector<int> stack(model->roots.begin(), model->roots.end());
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        check(n >= 0 && static_cast<size_t>(n) < nodes && !seen[static_cast<size_t>(n)]);
        seen[static_cast<size_t>(n)] = true;
        for (int c : model->nodes[static_cast<size_t>(n)].children) stack.push_back(c);
    }
    for (const auto& t : model->textures)
        check(t && t->pixels.size() == static_cast<size_t>(t->width) * t->height * 4);
    return 0;
}
