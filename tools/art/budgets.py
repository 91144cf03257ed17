# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""The triangle budgets of the art direction, checked on exported files (no Blender needed).

| model                                   | highest detail | lighter detail (_lod1) |
|-----------------------------------------|----------------|------------------------|
| vehicle body with glass, lights         | 6000..15000    | <= 3000                |
| rim + tyre (the largest tyre of a file) | <= 2000        | <= 600                 |
| driver figure                           | <= 3000        |                        |
| track piece: each part (one tile)       | <= 500         |                        |
| world per theme / garage / menu         | <= 30000       |                        |
"""

import glob
import os

import glbinfo

BODY = {0: (6000, 15000), 1: (0, 3000)}
WHEEL = {0: 2000, 1: 600}
DRIVER = 3000
TRACK_PART = 500
WORLD = 30000


def check(folder):
    problems = []

    def load(pattern):
        return {os.path.relpath(p, folder): glbinfo.summary(p) for p in sorted(glob.glob(os.path.join(folder, pattern)))}

    vehicles = load("vehicles/*.glb")
    rims = load("rims/*.glb")
    tyre_max = {0: 0, 1: 0}
    for name, s in vehicles.items():
        lod = 1 if name.endswith("_lod1.glb") else 0
        body = sum(m["triangles"] for k, m in s["meshes"].items() if not k.startswith("tyre_"))
        lo, hi = BODY[lod]
        if not lo <= body <= hi:
            problems.append(f"{name}: body has {body} triangles, budget {lo}..{hi}")
        tyres = [m["triangles"] for k, m in s["meshes"].items() if k.startswith("tyre_")]
        tyre_max[lod] = max([tyre_max[lod]] + tyres)
    for name, s in rims.items():
        lod = 1 if name.endswith("_lod1.glb") else 0
        rim = sum(m["triangles"] for m in s["meshes"].values())
        if rim + tyre_max[lod] > WHEEL[lod]:
            problems.append(f"{name}: rim {rim} + tyre {tyre_max[lod]} triangles, budget {WHEEL[lod]}")
    for name, s in load("drivers/*.glb").items():
        n = sum(m["triangles"] for m in s["meshes"].values())
        if n > DRIVER:
            problems.append(f"{name}: {n} triangles, budget {DRIVER}")
    for name, s in load("track/*.glb").items():
        for part, m in s["meshes"].items():
            if m["triangles"] > TRACK_PART:
                problems.append(f"{name}: {part} has {m['triangles']} triangles, budget {TRACK_PART}")
    for name, s in load("worlds/*.glb").items():
        n = sum(m["triangles"] for m in s["meshes"].values())
        if n > WORLD:
            problems.append(f"{name}: {n} triangles, budget {WORLD}")
    return problems
