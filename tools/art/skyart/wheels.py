# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""Rims (one model per entry of the rim list) and tyres sized from a vehicle's wheel radius.

A rim is built for a wheel of radius 1 with its face towards +X (the outer side of a right-hand
wheel); the game scales it by the vehicle's wheel radius and mirrors it for the left-hand wheels.
The tyre is 0.7 × the radius wide; its bead (where it meets the rim) is at RIM_RADIUS × the radius.
"""

import math

from . import core, tex

RIM_RADIUS = 0.64      # the rim's outer edge, as a share of the wheel radius
TYRE_WIDTH = 0.7       # tyre width, as a share of the wheel radius
RIM_FACE_X = 0.24      # how far out the rim's face sits from the wheel centre (radius 1)


def tyre(mesh, radius, lod, x_sign=1.0):
    """A tyre round the X axis at the origin: sidewalls, rounded shoulders and a flat tread."""
    w = radius * TYRE_WIDTH / 2
    r_in = radius * RIM_RADIUS
    segments = 36 if lod == 0 else 16
    # Profile from the inner bead round the tread to the outer bead: (x, r)
    if lod == 0:
        prof = [(-w * 0.82, r_in), (-w * 0.97, r_in + (radius - r_in) * 0.3), (-w, r_in + (radius - r_in) * 0.65),
                (-w * 0.93, radius * 0.965), (-w * 0.72, radius * 0.995), (-w * 0.3, radius), (w * 0.3, radius),
                (w * 0.72, radius * 0.995), (w * 0.93, radius * 0.965), (w, r_in + (radius - r_in) * 0.65),
                (w * 0.97, r_in + (radius - r_in) * 0.3), (w * 0.82, r_in)]
    else:
        prof = [(-w * 0.82, r_in), (-w, r_in + (radius - r_in) * 0.6), (-w * 0.8, radius), (w * 0.8, radius),
                (w, r_in + (radius - r_in) * 0.6), (w * 0.82, r_in)]
    # v of the tread texture: the tread spans 0.25..0.75, sidewalls outside it.
    total = sum(math.dist(prof[k], prof[k - 1]) for k in range(1, len(prof)))
    core.lathe_x(mesh, prof, segments, "Tyre", x_sign=x_sign, u_scale=1.0, v_scale=1.0 / total)


def _spoke(mesh, a, r0, r1, w0, w1, t, x0, x1, material, twist=0.0, steps=1):
    """A spoke from radius r0 to r1 at angle a, w = width, t = thickness, x = face height; twisted."""
    rings = []
    for k in range(steps + 1):
        s = k / steps
        r = r0 + (r1 - r0) * s
        ang = a + twist * s
        wd = (w0 + (w1 - w0) * s) / 2
        x = x0 + (x1 - x0) * s
        c, sn = math.cos(ang), math.sin(ang)
        # radial dir (0, c, sn), tangent (0, -sn, c)
        ring = [(x, r * c - wd * -sn, r * sn - wd * c), (x, r * c + wd * -sn, r * sn + wd * c),
                (x - t, r * c + wd * -sn, r * sn + wd * c), (x - t, r * c - wd * -sn, r * sn - wd * c)]
        rings.append(ring)
    core.loft(mesh, rings, material, closed=True, cap_start=False, cap_end=True, smooth=False)


def rim(mesh, style, spokes, lod):
    """The rim of one style at wheel radius 1."""
    R = RIM_RADIUS
    seg = 32 if lod == 0 else 12
    face = RIM_FACE_X
    # Barrel and lip: from the inner side up to the face, the lip rolled over at the face.
    dish = 0.10 if style == "dish" else 0.03
    prof = [(-0.3, R * 0.98), (-0.3, R), (face - dish - 0.02, R), (face, R * 1.02), (face + 0.01, R * 0.96),
            (face - dish, R * 0.9), (face - dish - 0.03, R * 0.86)]
    if lod:
        prof = [(-0.3, R), (face, R * 1.01), (face - dish, R * 0.88)]
    core.lathe_x(mesh, prof, seg, "Rim")
    inner = [(face - dish - 0.03, R * 0.86), (-0.25, R * 0.86)]
    core.lathe_x(mesh, inner, seg, "RimDark", x_sign=1.0)
    # Hub and centre cap.
    hub_r = 0.17 if style != "offroad" else 0.22
    hub = [(face - dish - 0.05, hub_r), (face - 0.02, hub_r), (face, hub_r * 0.75), (face + 0.005, 0.0)]
    core.lathe_x(mesh, hub, 16 if lod == 0 else 8, "Rim")
    if lod == 0:
        for k in range(5 if spokes % 5 == 0 else 4 if spokes % 4 == 0 else 6 if spokes % 6 == 0 else 5):
            n = 5 if spokes % 5 == 0 else 4 if spokes % 4 == 0 else 6 if spokes % 6 == 0 else 5
            a = 2 * math.pi * k / n + 0.3
            cy, cz = 0.1 * math.cos(a), 0.1 * math.sin(a)
            core.cylinder(mesh, (face - 0.03, cy, cz), (face + 0.012, cy, cz), 0.018, 6, "Chrome")
    x_hub = face - dish * 0.3
    x_lip = face - dish - 0.02
    t = 0.06
    steps = 1 if lod else 3
    if style == "classic":
        for k in range(spokes):
            _spoke(mesh, 2 * math.pi * k / spokes, hub_r * 0.9, R * 0.9, 0.16, 0.2, t, x_hub, x_lip, "Rim")
    elif style == "star":
        for k in range(spokes):
            _spoke(mesh, 2 * math.pi * k / spokes, hub_r * 0.9, R * 0.9, 0.12, 0.05, t, x_hub + 0.02, x_lip, "Rim",
                   steps=steps)
    elif style == "mesh":
        for k in range(spokes):
            a = 2 * math.pi * k / spokes
            for tw in ((0.35, -0.35) if lod == 0 else (0.35,)):
                _spoke(mesh, a, hub_r * 0.9, R * 0.88, 0.035, 0.035, 0.04, x_hub, x_lip, "Rim", twist=tw,
                       steps=1)
    elif style == "dish":
        for k in range(spokes):
            _spoke(mesh, 2 * math.pi * k / spokes, hub_r * 0.9, R * 0.86, 0.08, 0.1, t, x_hub, x_lip, "Rim")
    elif style == "split":
        pairs = max(1, spokes // 2)
        for k in range(pairs):
            a = 2 * math.pi * k / pairs
            _spoke(mesh, a, hub_r * 0.9, R * 0.45, 0.14, 0.12, t, x_hub, x_hub - 0.02, "Rim")
            for d in (-0.13, 0.13):
                _spoke(mesh, a + d * 0.6, R * 0.42, R * 0.9, 0.06, 0.07, t, x_hub - 0.02, x_lip, "Rim",
                       twist=d, steps=steps)
    elif style == "turbine":
        for k in range(spokes):
            _spoke(mesh, 2 * math.pi * k / spokes, hub_r * 0.9, R * 0.9, 0.10, 0.16, 0.04, x_hub, x_lip, "Rim",
                   twist=0.6, steps=steps + 1)
    elif style == "offroad":
        # A steel disc with round holes: a solid ring face and dark hole plugs.
        disc = [(x_lip, R * 0.88), (x_hub, hub_r * 1.05)]
        core.lathe_x(mesh, disc, seg, "Rim")
        for k in range(spokes):
            a = 2 * math.pi * k / spokes
            cy, cz = 0.42 * R * math.cos(a), 0.42 * R * math.sin(a)
            xh = x_hub + (x_lip - x_hub) * 0.45 + 0.006
            hole = []
            n = 10 if lod == 0 else 6
            for s in range(n):
                b = 2 * math.pi * s / n
                hole.append(mesh.vert((xh, cy + 0.07 * math.cos(b), cz + 0.07 * math.sin(b))))
            mesh.face(hole[::-1], "RimDark", None, False)
    else:  # spoked: wire spokes laced in two directions
        for k in range(spokes):
            a = 2 * math.pi * k / spokes
            tw = 0.5 if k % 2 else -0.5
            _spoke(mesh, a, hub_r * 0.8, R * 0.93, 0.022, 0.018, 0.022, x_hub - (0.05 if k % 2 else 0.0), x_lip,
                   "Rim", twist=tw, steps=1)
    return mesh


def rim_materials(mats, color):
    return {
        "Rim": mats.get("Rim", color=color, metallic=1.0, roughness=0.22),
        "RimDark": mats.get("RimDark", color=tuple(c * 0.35 for c in color), metallic=0.8, roughness=0.5),
        "Chrome": mats.get("Chrome", color=(0.9, 0.9, 0.92), metallic=1.0, roughness=0.08),
    }


def build_rim(index, entry, out_dir, lod):
    """rims/rimN.glb (and rimN_lod1.glb): node "rim" at the wheel centre, radius 1."""
    core.reset_scene()
    mats = core.Materials()
    m = core.Mesh()
    rim(m, entry["style"], entry["spokes"], lod)
    obj = core.to_object("rim", m, rim_materials(mats, tuple(entry["color"])), auto_smooth=35,
                         extras={"style": entry["style"], "spokes": entry["spokes"], "wheelRadius": 1.0,
                                 "faces": "+x", "lod": lod})
    suffix = "" if lod == 0 else "_lod1"
    path = f"{out_dir}/rims/rim{index}{suffix}.glb"
    core.export_glb(path)
    return path, {"rim": m.triangles()}


def tyre_materials(mats, tread_image, lod):
    return {"Tyre": mats.get("Tyre", color=(0.06, 0.06, 0.065), roughness=0.85,
                             normal=tread_image if lod == 0 else None, normal_strength=1.0)}


def tread_image():
    return core.image("tyre_tread_normal", tex.tread_normal(), data=True)
