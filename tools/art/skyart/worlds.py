# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""The worlds around the track, the garage room and the menu backdrop.

worlds/canyon.glb and worlds/sky.glb are placed with their origin at the middle of a level's
course (y = 0 at the road). A few large meshes, meant to be fogged: canyon — a desert floor far
below, mesas in a ring, a river winding under the course; sky — floating islands, cloud banks and a
city far below. The root's extras hold the sky that fits the world (`sky`: sun direction, zenith,
horizon and fog colours, fog distances), for the game to read.

worlds/garage.glb: the room; `turntable` (its top at y = 0 is where the vehicle stands), points
`vehicle_spot`, `driver_spot`, `camera_home`, and `light_key`, `light_fill`, `light_rim` (extras:
colour, intensity) for the game's lights. worlds/menu.glb: a podium on a skyway deck with the canyon
behind; `vehicle_spot`, `camera_home`.
"""

import math

import numpy as np

from . import core, tex

WORLDS = ["canyon", "sky", "garage", "menu"]
# Nothing of a world rises above CLEAR_BELOW within CLEAR_RADIUS of its origin: the largest course
# (about 700 × 1100 m) fits inside, whatever its shape.
CLEAR_RADIUS = 850.0
CLEAR_BELOW = -40.0

SKIES = {
    "canyon": {"sunDirection": [-0.45, -0.62, 0.64], "zenith": [0.28, 0.5, 0.85], "horizon": [0.86, 0.78, 0.68],
               "fog": [0.82, 0.74, 0.66], "fogStart": 200.0, "fogEnd": 1450.0, "sunColor": [1.0, 0.92, 0.8]},
    "sky": {"sunDirection": [0.35, -0.7, 0.6], "zenith": [0.25, 0.52, 0.95], "horizon": [0.78, 0.87, 0.97],
            "fog": [0.8, 0.87, 0.96], "fogStart": 200.0, "fogEnd": 1450.0, "sunColor": [1.0, 0.97, 0.9]},
}


def _disc(mesh, y, radius, segments, rings, material, quarter, height_fn=None, uv_tiles=8.0):
    """A round ground with concentric rings (heights from `height_fn(x, z)`), UVs in a sheet quarter."""
    centre = mesh.vert((0, y, 0))
    prev = None
    for k in range(1, rings + 1):
        r = radius * (k / rings) ** 1.6
        ring = []
        for s in range(segments):
            a = 2 * math.pi * s / segments
            x, z = r * math.cos(a), r * math.sin(a)
            ring.append(mesh.vert((x, y + (height_fn(x, z) if height_fn else 0.0), z)))
        for s in range(segments):
            j = (s + 1) % segments
            if prev is None:
                tri = [centre, ring[j], ring[s]]
                mesh.face(tri, material, [_quv(quarter, mesh.verts[i], radius, uv_tiles) for i in tri], True)
            else:
                q = [prev[s], prev[j], ring[j], ring[s]]
                mesh.face(q, material, [_quv(quarter, mesh.verts[i], radius, uv_tiles) for i in q], True)
        prev = ring


def _quv(quarter, p, radius, tiles):
    # A sheet quarter cannot repeat inside the sheet: the ground maps it once per `radius / tiles`,
    # mirrored back and forth so the edges meet.
    def fold(t):
        t = t % 2.0
        return t if t <= 1.0 else 2.0 - t
    return tex.quarter_uv(quarter, fold(p[0] / radius * tiles + 0.5), fold(p[2] / radius * tiles + 0.5))


def _mesa(mesh, cx, cz, radius, height, base_y, seed, segments=14, material="World"):
    """A flat-topped mesa: steep strata walls, a little talus at the foot."""
    r = np.random.default_rng(seed)
    wob = 1 + 0.18 * (r.random(segments) - 0.5)
    levels = [(base_y, 1.25), (base_y + height * 0.25, 1.05), (base_y + height * 0.85, 1.0), (base_y + height, 0.92)]
    rings = []
    for y, scale in levels:
        rings.append([(cx + radius * scale * wob[s] * math.cos(2 * math.pi * s / segments), y,
                       cz + radius * scale * wob[s] * math.sin(2 * math.pi * s / segments)) for s in range(segments)])
    ids = [[mesh.vert(p) for p in ring] for ring in rings]
    for k in range(len(rings) - 1):
        for s in range(segments):
            j = (s + 1) % segments
            q = [ids[k][j], ids[k][s], ids[k + 1][s], ids[k + 1][j]]
            t0 = (levels[k][0] - base_y) / height
            t1 = (levels[k + 1][0] - base_y) / height
            uv = [tex.quarter_uv("cliff", (s + 1) / segments * 3, 1 - t0), tex.quarter_uv("cliff", s / segments * 3, 1 - t0),
                  tex.quarter_uv("cliff", s / segments * 3, 1 - t1), tex.quarter_uv("cliff", (s + 1) / segments * 3, 1 - t1)]
            mesh.face(q, material, uv, False)
    top = mesh.vert((cx, base_y + height, cz))
    for s in range(segments):
        j = (s + 1) % segments
        tri = [ids[-1][j], ids[-1][s], top]
        mesh.face(tri, material, [tex.quarter_uv("ground", 0.3, 0.3)] * 3, False)


def canyon(out_dir):
    core.reset_scene()
    sheet = core.image("world_canyon", tex.world_sheet("canyon", 7))
    mats = core.Materials()
    m = {"World": mats.get("World", roughness=0.95, texture=sheet),
         "Water": mats.get("Water", roughness=0.08, texture=sheet)}
    floor_y = -90.0
    root = core.empty("world", extras={"world": "canyon", "sky": SKIES["canyon"], "floor": floor_y,
                                       "clearRadius": CLEAR_RADIUS, "clearBelow": CLEAR_BELOW})
    ground = core.Mesh()

    def river_x(z):
        return 60 * math.sin(z / 260.0) + 25 * math.sin(z / 97.0 + 1.0)

    def height(x, z):
        d = abs(x - river_x(z))
        # the river's bed, banks rising from it, and the desert rolling further out
        bed = -14 * math.exp(-(d / 70) ** 2)
        return bed + 6 * math.sin(x / 140) * math.cos(z / 170)

    _disc(ground, floor_y, 4000, 48, 18, "World", "ground", height, uv_tiles=24)
    core.to_object("ground", ground, m, parent=root, auto_smooth=80)
    river = core.Mesh()
    zs = np.linspace(-3500, 3500, 90)
    rings = []
    for z in zs:
        x = river_x(z)
        y = floor_y - 10.5
        rings.append([(x - 26, y, z), (x + 26, y, z)])
    ids = [[river.vert(p) for p in r] for r in rings]
    for k in range(len(rings) - 1):
        q = [ids[k][0], ids[k + 1][0], ids[k + 1][1], ids[k][1]]
        river.face(q, "Water", [tex.quarter_uv("water", 0, (k % 2)), tex.quarter_uv("water", 0, ((k + 1) % 2)),
                                tex.quarter_uv("water", 1, ((k + 1) % 2)), tex.quarter_uv("water", 1, (k % 2))], True)
    core.to_object("river", river, m, parent=root)
    mesas = core.Mesh()
    rng = np.random.default_rng(11)
    for i in range(16):
        a = 2 * math.pi * i / 16 + rng.random() * 0.3
        radius = 90 + rng.random() * 160
        dist = CLEAR_RADIUS + radius * 1.3 + rng.random() * 800
        height_m = 80 + rng.random() * 150
        _mesa(mesas, dist * math.cos(a), dist * math.sin(a), radius, height_m + 90, floor_y - 5, 100 + i)
    # slender buttes nearer in, their tops well below the road
    for i in range(8):
        a = 2 * math.pi * (i + 0.5) / 8
        top = CLEAR_BELOW - 8 - 12 * (i % 3)
        _mesa(mesas, 380 * math.cos(a), 520 * math.sin(a), 30 + 10 * (i % 3), top - (floor_y - 5), floor_y - 5,
              200 + i, segments=10)
    core.to_object("mesas", mesas, m, parent=root, auto_smooth=30)
    path = f"{out_dir}/worlds/canyon.glb"
    core.export_glb(path)
    return path, {"ground": ground.triangles(), "river": river.triangles(), "mesas": mesas.triangles()}


def _island(mesh, cx, cy, cz, radius, depth, seed, segments=16):
    """A floating island: a grassy top and a rock cone hanging under it."""
    r = np.random.default_rng(seed)
    wob = 1 + 0.22 * (r.random(segments) - 0.5)
    top = [(cx + radius * wob[s] * math.cos(2 * math.pi * s / segments), cy,
            cz + radius * wob[s] * math.sin(2 * math.pi * s / segments)) for s in range(segments)]
    lips = [(cx + (p[0] - cx) * 1.03, cy - 1.5, cz + (p[2] - cz) * 1.03) for p in top]
    mid = [(cx + (p[0] - cx) * 0.7, cy - depth * 0.45, cz + (p[2] - cz) * 0.7) for p in top]
    low = [(cx + (p[0] - cx) * 0.25, cy - depth * 0.85, cz + (p[2] - cz) * 0.25) for p in top]
    tip = mesh.vert((cx + radius * 0.05, cy - depth, cz))
    rings = [top, lips, mid, low]
    ids = [[mesh.vert(p) for p in ring] for ring in rings]
    for k in range(len(rings) - 1):
        for s in range(segments):
            j = (s + 1) % segments
            q = [ids[k][s], ids[k][j], ids[k + 1][j], ids[k + 1][s]]
            t0, t1 = k / 3, (k + 1) / 3
            uv = [tex.quarter_uv("cliff", s / segments * 2, 1 - t0), tex.quarter_uv("cliff", (s + 1) / segments * 2, 1 - t0),
                  tex.quarter_uv("cliff", (s + 1) / segments * 2, 1 - t1), tex.quarter_uv("cliff", s / segments * 2, 1 - t1)]
            mesh.face(q, "World", uv, True)
    for s in range(segments):
        j = (s + 1) % segments
        mesh.face([ids[-1][s], ids[-1][j], tip], "World", [tex.quarter_uv("cliff", 0.5, 0.02)] * 3, True)
    c = mesh.vert((cx, cy + radius * 0.06, cz))
    for s in range(segments):
        j = (s + 1) % segments
        tri = [ids[0][j], ids[0][s], c]
        mesh.face(tri, "World", [tex.quarter_uv("ground", 0.5 + (mesh.verts[i][0] - cx) / radius * 0.45,
                                                0.5 + (mesh.verts[i][2] - cz) / radius * 0.45) for i in tri], True)


def _cloud(mesh, cx, cy, cz, size, seed):
    """A cloud bank: a few flattened blobs."""
    r = np.random.default_rng(seed)
    for b in range(5):
        ox, oz = (r.random() - 0.5) * size * 1.2, (r.random() - 0.5) * size * 0.6
        rad = size * (0.35 + r.random() * 0.3)
        seg, rings = 10, 5
        ring_pts = []
        for k in range(1, rings):
            t = math.pi * k / rings - math.pi / 2
            yy = cy + rad * 0.35 * math.sin(t) + (rad * 0.12 if t > 0 else 0)
            ring_pts.append([(cx + ox + rad * math.cos(t) * math.cos(2 * math.pi * s / seg), yy,
                              cz + oz + rad * 0.8 * math.cos(t) * math.sin(2 * math.pi * s / seg)) for s in range(seg)])
        ids = [[mesh.vert(p) for p in ring] for ring in ring_pts]
        for k in range(len(ring_pts) - 1):
            for s in range(seg):
                j = (s + 1) % seg
                q = [ids[k][j], ids[k][s], ids[k + 1][s], ids[k + 1][j]]
                mesh.face(q, "Cloud", [tex.quarter_uv("water", (s + b) / seg, k / rings) for _ in q], True)
        top = mesh.vert((cx + ox, cy + rad * 0.47, cz + oz))
        bottom = mesh.vert((cx + ox, cy - rad * 0.35, cz + oz))
        for s in range(seg):
            j = (s + 1) % seg
            mesh.face([ids[-1][j], ids[-1][s], top], "Cloud", [tex.quarter_uv("water", 0.5, 0.9)] * 3, True)
            mesh.face([ids[0][s], ids[0][j], bottom], "Cloud", [tex.quarter_uv("water", 0.5, 0.1)] * 3, True)


def sky(out_dir):
    core.reset_scene()
    sheet = core.image("world_sky", tex.world_sheet("sky", 9))
    mats = core.Materials()
    m = {"World": mats.get("World", roughness=0.9, texture=sheet),
         "Cloud": mats.get("Cloud", roughness=1.0, texture=sheet, emission=(0.55, 0.6, 0.68), strength=0.6),
         "City": mats.get("City", roughness=0.7, texture=sheet, emission=(0.25, 0.3, 0.4), strength=0.4)}
    root = core.empty("world", extras={"world": "sky", "sky": SKIES["sky"], "floor": -650.0,
                                       "clearRadius": CLEAR_RADIUS, "clearBelow": CLEAR_BELOW})
    islands = core.Mesh()
    rng = np.random.default_rng(21)
    for i in range(24):
        a = 2 * math.pi * i / 24 + rng.random() * 0.25
        rad = 25 + rng.random() * 70
        if i % 3 == 0:  # low islands under the course
            dist, y = 150 + rng.random() * 600, CLEAR_BELOW - 40 - rng.random() * 80
        else:
            dist, y = CLEAR_RADIUS + rad + rng.random() * 700, -30 + rng.random() * 120
        _island(islands, dist * math.cos(a), y, dist * math.sin(a), rad, rad * 1.6, 300 + i)
    core.to_object("islands", islands, m, parent=root, auto_smooth=50)
    clouds = core.Mesh()
    for i in range(30):
        a = 2 * math.pi * i / 30 + rng.random() * 0.2
        dist = 100 + rng.random() * 1600
        _cloud(clouds, dist * math.cos(a), -140 - rng.random() * 90, dist * math.sin(a), 60 + rng.random() * 80, 400 + i)
    core.to_object("clouds", clouds, m, parent=root, auto_smooth=80)
    city = core.Mesh()
    base = -650.0
    _disc(city, base, 4000, 32, 10, "City", "far", None, uv_tiles=40)
    # the streets between the blocks are one plain haze colour (a spot of the sheet between windows)
    city.faces = [(idx, [tex.quarter_uv("far", 0.025, 0.7)] * len(idx), mat, sm) for idx, uvs, mat, sm in city.faces]
    for gx in range(-9, 10):
        for gz in range(-9, 10):
            if rng.random() < 0.35:
                continue
            h = 20 + rng.random() ** 2 * 160
            w = 40 + rng.random() * 60
            cx, cz = gx * 180 + rng.random() * 40, gz * 180 + rng.random() * 40
            x0, x1, z0, z1 = cx - w / 2, cx + w / 2, cz - w / 2, cz + w / 2
            y0, y1 = base, base + h
            for pts in ([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)],
                        [(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)],
                        [(x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1)],
                        [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)]):
                idx = [city.vert(p) for p in pts]
                v = h / 200
                city.face(idx, "City", [tex.quarter_uv("far", 0, 0), tex.quarter_uv("far", w / 200, 0),
                                        tex.quarter_uv("far", w / 200, v), tex.quarter_uv("far", 0, v)], False)
            idx = [city.vert(p) for p in [(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)]]
            city.face(idx, "City", [tex.quarter_uv("far", 0.02, 0.02)] * 4, False)
    core.to_object("city", city, m, parent=root)
    path = f"{out_dir}/worlds/sky.glb"
    core.export_glb(path)
    return path, {"islands": islands.triangles(), "clouds": clouds.triangles(), "city": city.triangles()}


def garage(out_dir):
    core.reset_scene()
    sheet = core.image("garage", tex.garage_sheet())
    mats = core.Materials()
    m = {"Floor": mats.get("Floor", roughness=0.35, texture=sheet),
         "Turntable": mats.get("Turntable", color=(0.42, 0.44, 0.48), roughness=0.35),
         "Wall": mats.get("Wall", roughness=0.8, texture=sheet),
         "Lamp": mats.get("Lamp", color=(1.0, 0.97, 0.9), emission=(1.0, 0.96, 0.88), strength=4.0),
         "Accent": mats.get("Accent", color=(0.1, 0.55, 0.95), emission=(0.1, 0.55, 0.95), strength=2.0),
         "Metal": mats.get("Metal", color=(0.6, 0.62, 0.66), metallic=1.0, roughness=0.3),
         "Dark": mats.get("Dark", color=(0.06, 0.06, 0.07), roughness=0.6),
         "Rubber": mats.get("Rubber", color=(0.05, 0.05, 0.055), roughness=0.9),
         "Backdrop": mats.get("Backdrop", color=(0.16, 0.18, 0.22), roughness=0.9)}
    root = core.empty("garage", extras={"room": [16, 6, 16]})
    room = core.Mesh()
    S, H = 8.0, 6.0
    # floor: tiles from the sheet's top half, 2 m per tile row
    def fuv(x, z):
        return ((x / 16.0) % 1.0 if False else x / 16.0, 0.5 + 0.5 * ((z / 8.0) % 1.0))
    n = 8
    for i in range(n):
        for j in range(n):
            x0, x1 = -S + 2 * S * i / n, -S + 2 * S * (i + 1) / n
            z0, z1 = -S + 2 * S * j / n, -S + 2 * S * (j + 1) / n
            idx = [room.vert(p) for p in [(x0, 0, z0), (x0, 0, z1), (x1, 0, z1), (x1, 0, z0)]]
            room.face(idx, "Floor", [(0.0, 0.52), (0.0, 0.98), (1.0, 0.98), (1.0, 0.52)], False)
    # walls (inward), panels from the sheet's bottom left
    for a in range(4):
        ang = math.pi / 2 * a
        c, s_ = math.cos(ang), math.sin(ang)
        for k in range(4):
            t0, t1 = -S + 2 * S * k / 4, -S + 2 * S * (k + 1) / 4
            pts = [(t0, 0, S), (t0, H, S), (t1, H, S), (t1, 0, S)]
            pts = [(p[0] * c + p[2] * s_, p[1], -p[0] * s_ + p[2] * c) for p in pts]
            idx = [room.vert(p) for p in pts]
            room.face(idx, "Wall", [(0.0, 0.02), (0.0, 0.48), (0.48, 0.48), (0.48, 0.02)], False)
        # a glowing skirting line in the accent colour
        pts = [(-S, 0.3, S - 0.01), (-S, 0.36, S - 0.01), (S, 0.36, S - 0.01), (S, 0.3, S - 0.01)]
        pts = [(p[0] * c + p[2] * s_, p[1], -p[0] * s_ + p[2] * c) for p in pts]
        room.face([room.vert(p) for p in pts], "Accent", None, False)
    # ceiling with light strips
    idx = [room.vert(p) for p in [(-S, H, -S), (S, H, -S), (S, H, S), (-S, H, S)]]
    room.face(idx, "Dark", None, False)
    for k in range(-2, 3):
        core.box(room, (k * 2.6, H - 0.05, 0), (0.35, 0.08, 9.0), "Lamp")
    core.to_object("room", room, m, parent=root)
    # turntable: a low drum with a metal top and an accent ring; its top is the vehicle's floor (y = 0)
    tt = core.Mesh()
    seg = 48
    for prof, mat in (([(-0.12, 3.1), (0.0, 3.1)], "Dark"), ([(0.0, 3.1), (0.0, 3.0)], "Accent"),
                      ([(0.0, 3.0), (0.0, 0.0)], "Turntable")):
        rings = [[(r * math.cos(2 * math.pi * s / seg), y, r * math.sin(2 * math.pi * s / seg)) for s in range(seg)]
                 for y, r in prof]
        core.loft(tt, rings[::-1] if mat != "Dark" else rings, mat, closed=True)
    tt_obj = core.to_object("turntable", tt, m, parent=root, position=(0, 0, 0), extras={"radius": 3.1})
    core.empty("vehicle_spot", (0, 0, 0), parent=tt_obj)
    # the floor under the turntable is lowered by its height: the room floor sits 12 cm below
    root_shift = -0.12
    for obj in [o for o in root.children if o.name == "room"]:
        obj.location.z = root_shift
    # backdrop: a curved cyclorama behind the turntable
    cyc = core.Mesh()
    rings = []
    for k in range(9):
        t = k / 8
        y = root_shift + H * 0.9 * t ** 1.0 if t > 0.3 else root_shift + 0.0 + 1.2 * (1 - math.cos(t / 0.3 * math.pi / 2))
        zz = -6.5 + (1.2 * math.sin(t / 0.3 * math.pi / 2) if t <= 0.3 else 1.2) - 1.2
        rings.append([(x, max(y, root_shift + 0.01), zz - (0 if t > 0.3 else (1 - t / 0.3) * -1.5)) for x in np.linspace(-7.5, 7.5, 9)])
    core.loft(cyc, rings, "Backdrop", closed=False)
    core.to_object("backdrop", cyc, m, parent=root)
    # props: tyre stacks and a tool chest along the walls
    props = core.Mesh()
    for k, (x, z) in enumerate([(-6.8, -5.5), (-6.8, -3.5), (6.8, -5.0)]):
        for level in range(3):
            rings = []
            for y, r in ((0.0, 0.32), (0.02, 0.42), (0.24, 0.42), (0.26, 0.32)):
                rings.append([(x + r * math.cos(2 * math.pi * s / 20), root_shift + level * 0.26 + y,
                               z + r * math.sin(2 * math.pi * s / 20)) for s in range(20)])
            core.loft(props, rings, "Rubber", closed=True)
    core.box(props, (6.6, root_shift + 0.5, 3.0), (0.8, 1.0, 2.2), "Accent")
    core.box(props, (6.6, root_shift + 1.02, 3.0), (0.84, 0.05, 2.24), "Metal")
    core.to_object("props", props, m, parent=root)
    core.empty("driver_spot", (2.6, 0, 1.2), parent=root)
    core.empty("camera_home", (5.5, 2.2, 6.5), parent=root, extras={"lookAt": [0, 0.6, 0], "fov": 45})
    for name, pos, colour, power in (("light_key", (4, 5.5, 4), [1.0, 0.96, 0.9], 1.0),
                                     ("light_fill", (-5, 4, 2), [0.7, 0.8, 1.0], 0.45),
                                     ("light_rim", (0, 4.5, -6), [0.4, 0.7, 1.0], 0.7)):
        core.empty(name, pos, parent=root, extras={"color": colour, "intensity": power})
    path = f"{out_dir}/worlds/garage.glb"
    core.export_glb(path)
    return path, {"room": room.triangles(), "turntable": tt.triangles(), "backdrop": cyc.triangles(),
                  "props": props.triangles()}


def menu(out_dir):
    core.reset_scene()
    sheet = core.image("menu", tex.world_sheet("canyon", 13))
    colour, normal = tex.track_atlas("sky", seed=202)
    atlas = core.image("menu_track", colour)
    mats = core.Materials()
    m = {"World": mats.get("World", roughness=0.95, texture=sheet),
         "Track": mats.get("Track", roughness=0.8, texture=atlas),
         "Stage": mats.get("Stage", color=(0.16, 0.2, 0.28), roughness=0.25),
         "Accent": mats.get("Accent", color=(0.1, 0.55, 0.95), emission=(0.1, 0.55, 0.95), strength=2.5),
         "Gold": mats.get("Gold", color=(1.0, 0.75, 0.2), emission=(1.0, 0.7, 0.2), strength=1.5),
         "Metal": mats.get("Metal", color=(0.7, 0.72, 0.75), metallic=1.0, roughness=0.25)}
    root = core.empty("menu", extras={"sky": SKIES["canyon"]})
    stage = core.Mesh()
    seg = 48
    # the podium: a stepped round stage with glowing rims
    for prof, mat in (([(-1.2, 4.2), (-0.3, 4.2)], "Metal"), ([(-0.3, 4.2), (-0.25, 4.25)], "Accent"),
                      ([(-0.25, 4.25), (0.0, 3.6)], "Metal"), ([(0.0, 3.6), (0.0, 0.0)], "Stage")):
        rings = [[(r * math.cos(2 * math.pi * s / seg), y, r * math.sin(2 * math.pi * s / seg)) for s in range(seg)]
                 for y, r in prof]
        ids = core.loft(stage, rings[::-1], mat, closed=True)
    for k in range(seg):
        if k % 4 == 0:
            a = 2 * math.pi * k / seg
            core.box(stage, (3.9 * math.cos(a), -0.05, 3.9 * math.sin(a)), (0.25, 0.06, 0.25), "Gold")
    core.to_object("podium", stage, m, parent=root)
    # a skyway deck running off behind the podium, on pylons, into the canyon
    deck = core.Mesh()
    from . import track as trackkit
    for k in range(10):
        z0 = -8 - k * 16
        pts = [(-6, -1.2, z0 - 16), (-6, -1.2, z0), (6, -1.2, z0), (6, -1.2, z0 - 16)]
        idx = [deck.vert(p) for p in pts]
        deck.face(idx, "Track", [(-2, tex.band_v("asphalt", 0)), (0, tex.band_v("asphalt", 0)),
                                 (0, tex.band_v("asphalt", 1)), (-2, tex.band_v("asphalt", 1))], False)
        for x in (-6.3, 6.3):
            core.box(deck, (x, -1.0, z0 - 8), (0.6, 0.5, 16), "Metal")
        core.box(deck, (0, -1.2 - 15, z0 - 8), (2.0, 29.0, 2.0), "Metal")
    del trackkit
    core.to_object("skyway", deck, m, parent=root)
    far = core.Mesh()
    _disc(far, -60, 3000, 32, 10, "World", "ground", lambda x, z: 4 * math.sin(x / 90) * math.cos(z / 120), uv_tiles=20)
    rng = np.random.default_rng(31)
    for i in range(9):
        a = math.pi * (0.15 + 0.7 * i / 8) + math.pi  # behind the stage (−z half)
        dist = 900 + rng.random() * 600
        _mesa(far, dist * math.cos(a), dist * math.sin(a), 120 + rng.random() * 140, 160 + rng.random() * 160, -65,
              500 + i)
    core.to_object("canyon", far, m, parent=root, auto_smooth=30)
    core.empty("vehicle_spot", (0, 0, 0), parent=root)
    core.empty("camera_home", (4.6, 1.9, 7.2), parent=root, extras={"lookAt": [0, 0.7, 0], "fov": 40})
    path = f"{out_dir}/worlds/menu.glb"
    core.export_glb(path)
    return path, {"podium": stage.triangles(), "skyway": deck.triangles(), "canyon": far.triangles()}


def build(name, out_dir):
    return {"canyon": canyon, "sky": sky, "garage": garage, "menu": menu}[name](out_dir)
