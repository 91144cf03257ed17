# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""The four driver figures: rounded figures in a race suit with a helmet, seated or standing.

Seated (drivers/driverN.glb): the origin is the seat point the game gives the driver; the hands
reach the vehicle's `ik_hand_L/R` and the feet its `ik_foot_L/R` (same offsets from the seat as
vehicles.HAND and vehicles.FOOT), and the figure has the points itself as nodes `hand_L`, `hand_R`,
`foot_L`, `foot_R`. Standing (driverN_standing.glb): 1.8 m tall, feet at the origin, facing +Z.
Materials: `Suit` (default = the suit colour the game gives figure N; the game may tint it),
`SuitAccent`, `Helmet`, `Visor`, `Gloves`, `Boots`.
"""

import math

import numpy as np

from . import core, vehicles

FIGURES = 4
# The suits of figures 0..3, as the game's driverSuit() gives them.
SUITS = [(0.9, 0.3, 0.1), (0.15, 0.45, 0.9), (0.2, 0.7, 0.35), (0.85, 0.2, 0.6)]
HELMETS = [(0.96, 0.96, 0.96), (0.98, 0.82, 0.15), (0.96, 0.96, 0.96), (0.15, 0.15, 0.18)]


def capsule(mesh, a, b, r0, r1, material, seg=10, rings=3):
    """A rounded limb from a to b, radius r0 at a and r1 at b, closed by half spheres."""
    a = np.array(a, float)
    b = np.array(b, float)
    d = b - a
    length = np.linalg.norm(d)
    d /= length
    helper = np.array([0, 1, 0]) if abs(d[1]) < 0.9 else np.array([1, 0, 0])
    u = np.cross(d, helper)
    u /= np.linalg.norm(u)
    v = np.cross(d, u)
    profile = []  # (position along, radius)
    for k in range(rings, 0, -1):
        t = math.pi / 2 * k / rings
        profile.append((-r0 * math.sin(t), r0 * math.cos(t)))
    profile += [(0.0, r0), (length, r1)]
    for k in range(1, rings + 1):
        t = math.pi / 2 * k / rings
        profile.append((length + r1 * math.sin(t), r1 * math.cos(t)))
    ring_pts = []
    for s, r in profile:
        r = max(r, 1e-4)
        c = a + d * s
        ring_pts.append([tuple(c + r * (math.cos(2 * math.pi * i / seg) * u + math.sin(2 * math.pi * i / seg) * v))
                         for i in range(seg)])
    core.loft(mesh, ring_pts, material, closed=True, cap_start=True, cap_end=True)


def ellipsoid(mesh, c, radii, material, seg=14, rings=9, visor=None):
    """A squashed sphere; `visor` = (material, from, to) paints the front band between two heights."""
    cx, cy, cz = c
    rx, ry, rz = radii
    ring_pts = []
    for k in range(1, rings):
        t = math.pi * k / rings - math.pi / 2
        ring_pts.append([(cx + rx * math.cos(t) * math.sin(2 * math.pi * i / seg), cy + ry * math.sin(t),
                          cz + rz * math.cos(t) * math.cos(2 * math.pi * i / seg)) for i in range(seg)])

    def mat(k, i):
        if visor:
            y = (ring_pts[k][i][1] + ring_pts[k + 1][i][1]) / 2 - cy
            z = (ring_pts[k][i][2] + ring_pts[k + 1][i][2]) / 2 - cz
            if visor[1] * ry < y < visor[2] * ry and z > rz * 0.35:
                return visor[0]
        return material

    core.loft(mesh, ring_pts, material, closed=True, cap_start=True, cap_end=True, materials_fn=mat)


def figure(mesh, pose):
    """The figure's parts in its own space (seated: origin at the seat point)."""
    if pose == "seated":
        hip_y, knee, foot = -0.2, (0.12, -0.17, 0.36), vehicles.FOOT
        torso_c, torso_lean = (0, 0.02, -0.03), 0.0
        shoulder_y = 0.17
        elbow = (0.24, 0.0, 0.16)
        hand = vehicles.HAND
        head_c = (0, vehicles.HEAD_TOP - 0.135, 0.0)
        pelvis = (0, hip_y, -0.02)
    else:
        base = 0.0
        hip_y = 0.95
        knee = (0.12, 0.5, 0.02)
        foot = (0.12, 0.07, 0.04)
        torso_c = (0, 1.25, 0)
        shoulder_y = 1.45
        elbow = (0.3, 1.15, 0.0)
        hand = (0.32, 0.88, 0.03)
        head_c = (0, 1.665, 0)
        pelvis = (0, hip_y, 0)
        del base
    # torso and pelvis
    ellipsoid(mesh, torso_c, (0.2, 0.25, 0.14), "Suit", seg=14, rings=8)
    ellipsoid(mesh, pelvis, (0.17, 0.1, 0.13), "Suit", seg=12, rings=6)
    # accent stripe down the front
    core.box(mesh, (torso_c[0], torso_c[1], torso_c[2] + 0.133), (0.06, 0.3, 0.02), "SuitAccent")
    # neck and helmet with its visor
    capsule(mesh, (0, torso_c[1] + 0.22, torso_c[2]), (0, head_c[1] - 0.08, head_c[2]), 0.055, 0.055, "Suit", seg=8,
            rings=1)
    ellipsoid(mesh, head_c, (0.13, 0.135, 0.145), "Helmet", seg=16, rings=10, visor=("Visor", -0.25, 0.3))
    for sx in (-1, 1):
        # legs
        hip = (sx * 0.1, hip_y, pelvis[2])
        k = (sx * knee[0], knee[1], knee[2])
        f = (sx * foot[0], foot[1], foot[2])
        capsule(mesh, hip, k, 0.085, 0.07, "Suit")
        capsule(mesh, k, (f[0], f[1] + 0.05, f[2] - 0.06), 0.065, 0.05, "Suit")
        capsule(mesh, (f[0], f[1], f[2] - 0.08), (f[0], f[1], f[2] + 0.05), 0.055, 0.05, "Boots", seg=8, rings=2)
        # arms
        sh = (sx * 0.2, shoulder_y, torso_c[2])
        e = (sx * elbow[0], elbow[1], elbow[2])
        h = (sx * hand[0], hand[1], hand[2])
        capsule(mesh, sh, e, 0.06, 0.05, "Suit")
        capsule(mesh, e, h, 0.05, 0.04, "Suit")
        ellipsoid(mesh, h, (0.045, 0.045, 0.055), "Gloves", seg=8, rings=5)
    return {"hand_L": (-hand[0], hand[1], hand[2]), "hand_R": (hand[0], hand[1], hand[2]),
            "foot_L": (-foot[0], foot[1], foot[2]), "foot_R": (foot[0], foot[1], foot[2])}


def build(index, pose, out_dir):
    core.reset_scene()
    mats = core.Materials()
    suit = SUITS[index % FIGURES]
    m = {
        "Suit": mats.get("Suit", color=suit, roughness=0.55),
        "SuitAccent": mats.get("SuitAccent", color=(0.96, 0.96, 0.96), roughness=0.5),
        "Helmet": mats.get("Helmet", color=HELMETS[index % FIGURES], roughness=0.15),
        "Visor": mats.get("Visor", color=(0.03, 0.04, 0.06), metallic=0.6, roughness=0.05),
        "Gloves": mats.get("Gloves", color=(0.08, 0.08, 0.09), roughness=0.7),
        "Boots": mats.get("Boots", color=(0.06, 0.06, 0.07), roughness=0.6),
    }
    mesh = core.Mesh()
    points = figure(mesh, pose)
    root = core.empty("driver", extras={"figure": index, "pose": pose})
    core.to_object("figure", mesh, m, parent=root, auto_smooth=70)
    for name, p in points.items():
        core.empty(name, p, parent=root)
    suffix = "" if pose == "seated" else "_standing"
    path = f"{out_dir}/drivers/driver{index}{suffix}.glb"
    core.export_glb(path)
    return path, {"figure": mesh.triangles()}
