# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""The 20 vehicles, each from its catalogue entry: size, wheel places and style.

The model's origin is the centre of the vehicle's physics box (length × width × height); it faces
+Z. The wheel pivots `wheel_FL`, `wheel_FR`, `wheel_RL`, `wheel_RR` sit exactly where the physics
puts the wheel centres with the suspension at its rest length: x = ∓track/2 (left is −X, the game's
right is +X), y = −height/2 + 0.1 − suspensionRest, z = ±wheelbase/2. Each pivot carries its tyre;
the game mounts the chosen rim on it (scaled by the wheel radius, mirrored on the left).

Materials: `CarPaint` (the body, base colour = the catalogue colour), `Glass`, `Trim`, `Chrome`,
`Interior`, `Details` (the 512² detail sheet: grille, plate, lens, vents, dials), `HeadLight`,
`TailLight` and `BrakeLight` (its own node `brake_lights` too, for the game to brighten).
Attachment points: `seat` (where the driver sits), `ik_hand_L/R`, `ik_foot_L/R`, `exhaust`.
"""

import math

import numpy as np

from . import core, tex, wheels

# Mount point height above the bottom of the physics box, and the seat, as the game places them.
MOUNT_ABOVE_FLOOR = 0.1


def wheel_centres(v):
    """The four wheel centres (FL, FR, RL, RR) in the body's frame, as the physics puts them at rest."""
    y = -0.5 * v["height"] + MOUNT_ABOVE_FLOOR - v["suspensionRest"]
    hx = 0.5 * v["track"]
    hz = 0.5 * v["wheelbase"]
    return {"FL": (-hx, y, hz), "FR": (hx, y, hz), "RL": (-hx, y, -hz), "RR": (hx, y, -hz)}


def seat(v):
    """Where the game seats the driver: a little behind the middle."""
    return (0.0, -0.05 * v["height"], -0.08 * v["length"])


# The driver's hands and feet, relative to the seat (the driver figures are posed to reach them).
HAND = (0.16, 0.13, 0.36)
FOOT = (0.11, -0.30, 0.62)
WHEEL_CENTRE = (0.0, 0.15, 0.40)
HEAD_TOP = 0.43  # top of the helmet above the seat point


def _interp(points, z):
    zs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return float(np.interp(z, zs, ys))


def _smooth_profile(points, samples):
    """Piecewise-linear control points smoothed: sampled on `samples` z values."""
    raw = np.array([_interp(points, z) for z in samples])
    k = np.array([0.25, 0.5, 0.25])
    sm = raw.copy()
    for _ in range(2):
        sm[1:-1] = np.convolve(sm, k, mode="same")[1:-1]
    return sm


def _ring(cx, cy, hw, hh, m, power=4.0, taper=0.0, bottom_flat=0.0):
    """A rounded-rectangle cross-section (superellipse) at height cy, half width hw, half height hh."""
    pts = []
    for i in range(m):
        t = 2 * math.pi * i / m
        c, s = math.cos(t), math.sin(t)
        x = hw * math.copysign(abs(c) ** (2 / power), c)
        y = hh * math.copysign(abs(s) ** (2 / power), s)
        if y > 0:
            x *= 1 - taper * (y / hh)
        pts.append((cx + x, cy + y))
    return pts


class Shape:
    """The style's numbers, worked out from the vehicle's own sizes."""

    def __init__(self, v):
        self.v = v
        self.L = v["length"]
        self.W = v["width"]
        self.H = v["height"]
        self.r = v["wheelRadius"]
        self.wb = v["wheelbase"]
        self.track = v["track"]
        c = wheel_centres(v)
        self.yw = c["FL"][1]
        self.ground = self.yw - self.r
        self.seat = seat(v)
        self.head = self.seat[1] + HEAD_TOP
        self.tyre_w = self.r * wheels.TYRE_WIDTH


def _profile(style, s):
    """Top line, bottom line, cabin and roof of a style: z as a share of the length (tail −0.5)."""
    g = s.ground
    roof = max(s.head + 0.06, s.H / 2)
    T = roof - g
    y = lambda f: g + f * T  # noqa: E731 (height as a share of the whole vehicle)
    sill = max(s.yw - 0.05 * s.r, g + 0.16)
    p = {"sill": sill, "roof": roof, "cabin": None, "roof_span": None, "cab_w": (0.84, 0.7), "power": 4.0,
         "flare": 1.0, "nose_round": 0.12, "tail_round": 0.1}
    if style == "hatch":
        p["top"] = [(-0.5, y(0.56)), (-0.44, y(0.6)), (0.14, y(0.58)), (0.42, y(0.48)), (0.5, y(0.42))]
        p["cabin"] = (-0.47, 0.15)
        p["roof_span"] = (-0.4, -0.04)
        p["rear_glass"] = "steep"
    elif style == "sports":
        p["top"] = [(-0.5, y(0.55)), (-0.42, y(0.62)), (-0.1, y(0.6)), (0.18, y(0.53)), (0.44, y(0.42)),
                    (0.5, y(0.34))]
        p["cabin"] = (-0.4, 0.2)
        p["roof_span"] = (-0.2, 0.02)
        p["cab_w"] = (0.8, 0.62)
        p["rear_glass"] = "fast"
        p["flare"] = 1.4
    elif style == "muscle":
        p["top"] = [(-0.5, y(0.6)), (-0.46, y(0.64)), (-0.26, y(0.64)), (0.12, y(0.62)), (0.46, y(0.58)),
                    (0.5, y(0.52))]
        p["cabin"] = (-0.3, 0.13)
        p["roof_span"] = (-0.2, -0.01)
        p["rear_glass"] = "notch"
        p["power"] = 5.0
        p["flare"] = 1.3
    elif style == "rally":
        p["top"] = [(-0.5, y(0.56)), (-0.44, y(0.6)), (0.12, y(0.58)), (0.42, y(0.5)), (0.5, y(0.44))]
        p["cabin"] = (-0.45, 0.14)
        p["roof_span"] = (-0.38, -0.04)
        p["rear_glass"] = "steep"
        p["flare"] = 1.5
    elif style == "pickup" or style == "monster":
        if style == "monster":
            p["sill"] = -s.H / 2
        p["top"] = [(-0.5, y(0.6)), (-0.48, y(0.62)), (0.14, y(0.62)), (0.44, y(0.6)), (0.5, y(0.54))]
        p["cabin"] = (-0.14, 0.16)
        p["roof_span"] = (-0.12, 0.06)
        p["bed"] = (-0.47, -0.15)
        p["rear_glass"] = "upright"
        p["power"] = 6.0
        p["flare"] = 1.2
    elif style == "van":
        p["top"] = [(-0.5, y(0.5)), (0.3, y(0.5)), (0.46, y(0.44)), (0.5, y(0.4))]
        p["cabin"] = (-0.495, 0.32)
        p["roof_span"] = (-0.49, 0.16)
        p["rear_glass"] = "upright"
        p["cab_w"] = (0.96, 0.9)
        p["power"] = 6.0
        p["side_glass"] = (0.0, 1.0)  # only the front of the cabin has side windows
        p["roof"] = max(roof, s.H * 0.72)
    elif style == "suv":
        p["top"] = [(-0.5, y(0.58)), (-0.46, y(0.62)), (0.18, y(0.6)), (0.44, y(0.55)), (0.5, y(0.5))]
        p["cabin"] = (-0.49, 0.2)
        p["roof_span"] = (-0.47, 0.05)
        p["rear_glass"] = "upright"
        p["cab_w"] = (0.9, 0.8)
        p["power"] = 5.0
        p["flare"] = 1.3
        p["roof"] = max(roof, s.H * 0.6)
    else:
        raise ValueError(style)
    return p


def _body(mesh, s, p, lod):
    """The lower body: a loft of rounded sections along z with wheel arches and flared fenders."""
    Lb = s.L
    n = 84 if lod == 0 else 16
    m = 36 if lod == 0 else 10
    # stations: denser at the ends (the rounded nose and tail)
    t = np.linspace(-1, 1, n)
    zs = np.sign(t) * (1 - (1 - np.abs(t)) ** 1.3) * Lb / 2
    tops = _smooth_profile([(f * Lb, yv) for f, yv in p["top"]], zs)
    arch_r = s.r + 0.06
    rings = []
    for z, top in zip(zs, tops):
        bottom = p["sill"]
        for az in (s.wb / 2, -s.wb / 2):
            dz = z - az
            if abs(dz) < arch_r:
                bottom = max(bottom, s.yw + math.sqrt(arch_r ** 2 - dz ** 2))
        hw = s.W / 2
        flare = 0.0
        for az in (s.wb / 2, -s.wb / 2):
            dz = (z - az) / (arch_r * 1.5)
            flare = max(flare, math.exp(-dz * dz * 2))
        need = s.track / 2 + s.tyre_w * 0.25 - hw
        if need > 0:
            hw += need * flare * p["flare"] if p["flare"] <= 1 else need * flare + 0.02 * (p["flare"] - 1) * flare
        # rounded ends
        d_end = min(z + Lb / 2, Lb / 2 - z)
        rn = (p["nose_round"] if z > 0 else p["tail_round"]) * Lb
        f = 1.0
        if d_end < rn:
            q = 1 - d_end / rn
            f = 0.45 + 0.55 * math.sqrt(max(0.0, 1 - q * q))
        top_here = max(top, bottom + 0.08)
        cy = (bottom + top_here) / 2
        hh = (top_here - bottom) / 2
        bottom_lift = hh * (1 - f) * 0.6
        ring2d = _ring(0, cy + bottom_lift * 0.5, hw * f, hh - bottom_lift * 0.5, m, power=p["power"], taper=0.08)
        rings.append([(x, y, z) for x, y in ring2d])
    core.loft(mesh, rings, "CarPaint", closed=True, cap_start=True, cap_end=True, u_scale=1, v_scale=1)
    # dark liners inside the wheel arches, so the sky never shows through over a wheel
    seg = 14 if lod == 0 else 6
    for az in (s.wb / 2, -s.wb / 2):
        for sx in (-1, 1):
            x_in = sx * max(0.1, s.track / 2 - s.tyre_w * 0.8)
            x_out = sx * (s.W / 2 + 0.02)
            rings = []
            for x in (x_in, x_out):
                rings.append([(x, s.yw + (arch_r - 0.01) * math.sin(a), az + (arch_r - 0.01) * math.cos(a))
                              for a in np.linspace(math.radians(-10), math.radians(190), seg)])
            if sx > 0:
                rings = rings[::-1]
            core.loft(mesh, rings, "Trim", closed=False)
    return zs, tops


def _cabin(mesh, s, p, tops_fn, lod):
    """The greenhouse: glass all round, a painted roof and pillars."""
    z0, z1 = p["cabin"][0] * s.L, p["cabin"][1] * s.L
    r0, r1 = p["roof_span"][0] * s.L, p["roof_span"][1] * s.L
    roof = p["roof"]
    n = 32 if lod == 0 else 8
    m = 28 if lod == 0 else 8
    zs = np.linspace(z0, z1, n)
    rings = []
    for z in zs:
        belt = tops_fn(z) - 0.03
        if z > r1:  # windshield
            q = (z - r1) / max(1e-6, z1 - r1)
            top = roof + (belt - roof) * q ** 1.15
        elif z < r0:  # rear glass
            q = (r0 - z) / max(1e-6, r0 - z0)
            shape = p.get("rear_glass", "steep")
            k = {"steep": 2.5, "fast": 0.9, "notch": 1.2, "upright": 4.0}[shape]
            top = roof + (belt - roof) * q ** k
        else:
            top = roof
        top = max(top, belt + 0.015)
        cy = (belt + top) / 2
        hh = (top - belt) / 2
        hw = s.W / 2 * p["cab_w"][0]
        rings.append([(x, y, z) for x, y in _ring(0, cy, hw, hh, m, power=5.0, taper=1 - p["cab_w"][1] / p["cab_w"][0])])
    mid = (r0 + r1) / 2
    pillar = 0.05 * s.L

    def mat(k, i):
        z = (zs[k] + zs[k + 1]) / 2
        a = 2 * math.pi * (i + 0.5) / m
        up = math.sin(a)
        if up > 0.86 and r0 - 0.02 <= z <= r1 + 0.04:
            return "CarPaint"  # roof
        if up < -0.25:
            return "CarPaint"  # the body below the windows
        if (z > r1 + 0.02 or z < r0 - 0.02) and up > 0 and 0.45 < abs(math.cos(a)) < 0.8:
            return "CarPaint"  # A and C pillars framing the windscreen and the rear window
        side = abs(math.cos(a)) > 0.5
        if side and abs(z - mid) < pillar * 0.5 and p.get("side_glass") is None:
            return "CarPaint"  # B pillar
        if side and p.get("side_glass") is not None and z < r1 - 0.35 * s.L * 0.5:
            return "CarPaint"  # van: a panel side behind the doors
        return "Glass"

    core.loft(mesh, rings, "Glass", closed=True, cap_start=True, cap_end=True, materials_fn=mat)


def _detail_uv(region, corners_uv):
    u0, v0, u1, v1 = tex.DETAIL[region]
    return [(u0 + (u1 - u0) * a, v0 + (v1 - v0) * b) for a, b in corners_uv]


def _panel(mesh, center, size, normal_axis, material, region=None):
    """A thin flat plate facing along `normal_axis` ('+z', '-z', '+x'…), textured from a detail region."""
    core.box(mesh, center, size, material)
    if region:
        # re-map the outward face's UVs to the detail region
        idx, uvs, mat, smooth = mesh.faces[-6 + {"-x": 0, "+x": 1, "-y": 2, "+y": 3, "-z": 4, "+z": 5}[normal_axis]]
        pts = np.array([mesh.verts[i] for i in idx])
        lo, hi = pts.min(axis=0), pts.max(axis=0)
        span = np.maximum(hi - lo, 1e-6)
        axes = {"z": (0, 1), "x": (2, 1), "y": (0, 2)}[normal_axis[1]]
        flip = -1 if normal_axis in ("-z", "+x") else 1
        new = []
        for pt in pts:
            a = (pt[axes[0]] - lo[axes[0]]) / span[axes[0]]
            if flip < 0:
                a = 1 - a
            b = (pt[axes[1]] - lo[axes[1]]) / span[axes[1]]
            new.append((a, b))
        k = len(mesh.faces) - 6 + {"-x": 0, "+x": 1, "-y": 2, "+y": 3, "-z": 4, "+z": 5}[normal_axis]
        mesh.faces[k] = (idx, _detail_uv(region, new), "Details", smooth)


def _lights_and_trim(body, brake, s, p, tops_fn, lod, style):
    L, W = s.L, s.W
    front = L / 2
    rear = -L / 2
    ytop_f = tops_fn(front - 0.1 * L)
    ytop_r = tops_fn(rear + 0.06 * L)
    sill = p["sill"]
    hl_y = ytop_f - 0.09 if style not in ("van",) else ytop_f - 0.14
    hw = W / 2
    # headlights
    for sx in (-1, 1):
        x = sx * (hw * 0.62)
        core.box(body, (x, hl_y, front - 0.06), (min(0.34, W * 0.2), 0.1, 0.1), "HeadLight")
    # grille between the headlights
    _panel(body, (0, hl_y - 0.1, front - 0.045), (W * 0.42, 0.16, 0.06), "+z", "Details", "grille")
    # front bumper / splitter
    core.box(body, (0, sill + 0.07, front - 0.2), (W * 0.78, 0.1, 0.2), "Trim")
    # tail and brake lights
    tl_y = ytop_r - 0.08
    for sx in (-1, 1):
        core.box(body, (sx * hw * 0.66, tl_y, rear + 0.05), (min(0.36, W * 0.2), 0.09, 0.08), "TailLight")
        core.box(brake, (sx * hw * 0.66, tl_y - 0.085, rear + 0.055), (min(0.3, W * 0.17), 0.06, 0.08),
                 "BrakeLight")
    core.box(brake, (0, ytop_r - 0.02, rear + 0.06), (W * 0.22, 0.03, 0.06), "BrakeLight")  # centre lamp
    # number plate and rear bumper
    _panel(body, (0, tl_y - 0.14, rear + 0.03), (0.44, 0.12, 0.04), "-z", "Details", "plate")
    core.box(body, (0, sill + 0.07, rear + 0.18), (W * 0.78, 0.1, 0.2), "Trim")
    # side skirts between the wheels
    for sx in (-1, 1):
        core.box(body, (sx * (hw - 0.03), sill + 0.02, 0), (0.08, 0.07, max(0.2, s.wb - 2.2 * s.r)), "Trim")
    # exhaust
    if lod == 0:
        for sx in ((-1, 1) if style in ("muscle", "sports") else (1,)):
            core.cylinder(body, (sx * hw * 0.45, sill + 0.05, rear + 0.12), (sx * hw * 0.45, sill + 0.05, rear - 0.04),
                          0.045, 10, "Chrome")
        # door mirrors
        if p.get("cabin"):
            zc = p["cabin"][1] * L - 0.12
            for sx in (-1, 1):
                core.box(body, (sx * (hw * p["cab_w"][0] + 0.08), tops_fn(zc) + 0.09, zc), (0.12, 0.08, 0.1),
                         "CarPaint")
                core.box(body, (sx * (hw * p["cab_w"][0] + 0.02), tops_fn(zc) + 0.07, zc), (0.08, 0.03, 0.05),
                         "Trim")
    # the underbody: a dark tub that hides the inside of the wheel arches
    core.box(body, (0, sill + 0.03, 0), (min(s.W * 0.8, s.track - s.tyre_w * 1.2), 0.06, s.L * 0.62), "Trim",
             faces="+y")


def _interior(body, s, lod):
    """The seat, the dashboard and the steering wheel, seen through the glass."""
    sx, sy, sz = s.seat
    core.box(body, (sx, sy - 0.2, sz - 0.05), (0.46, 0.12, 0.46), "Interior")     # seat cushion
    core.box(body, (sx, sy + 0.1, sz - 0.25), (0.46, 0.6, 0.1), "Interior")        # seat back
    core.box(body, (0, sy + 0.05, sz + 0.55), (s.W * 0.8, 0.14, 0.24), "Interior")  # dashboard
    _panel(body, (sx, sy + 0.13, sz + 0.44), (0.36, 0.1, 0.02), "-z", "Details", "dash")
    # steering wheel: a ring facing the driver, tilted back
    cx, cy, cz = sx + WHEEL_CENTRE[0], sy + WHEEL_CENTRE[1], sz + WHEEL_CENTRE[2]
    seg = 16 if lod == 0 else 8
    tilt = math.radians(25)
    rings = []
    for k in range(seg + 1):
        a = 2 * math.pi * k / seg
        ring = []
        for j in range(6 if lod == 0 else 4):
            b = 2 * math.pi * j / (6 if lod == 0 else 4)
            rr = 0.17 + 0.018 * math.cos(b)
            lx = rr * math.cos(a)
            ly = rr * math.sin(a)
            lz = 0.018 * math.sin(b)
            # tilt round x: the top leans towards the driver
            y2 = ly * math.cos(tilt) - lz * math.sin(tilt)
            z2 = ly * math.sin(tilt) + lz * math.cos(tilt)
            ring.append((cx + lx, cy + y2, cz - z2))
        rings.append(ring[:])
    core.loft(body, rings[:-1] + [rings[0]], "Trim", closed=True)
    core.cylinder(body, (cx, cy, cz), (cx, cy - 0.2, cz + 0.25), 0.025, 6, "Trim")


def _style_extras(body, s, p, tops_fn, lod, style, mats_tyre):
    L, W = s.L, s.W
    rear = -L / 2
    hw = W / 2
    if style == "sports":
        ytop = tops_fn(rear + 0.05 * L)
        core.box(body, (0, ytop + 0.03, rear + 0.08), (W * 0.86, 0.03, 0.16), "CarPaint")  # lip spoiler
        for sx in (-1, 1):
            _panel(body, (sx * (hw - 0.03), tops_fn(0.2 * L) - 0.12, 0.2 * L), (0.05, 0.1, 0.35), "+x" if sx > 0 else "-x",
                   "Details", "vent")
    elif style == "muscle":
        zc = 0.28 * L
        core.box(body, (0, tops_fn(zc) + 0.05, zc), (W * 0.28, 0.1, 0.5), "CarPaint")  # hood scoop
        _panel(body, (0, tops_fn(zc) + 0.07, zc + 0.26), (W * 0.24, 0.06, 0.03), "+z", "Details", "vent")
        ytop = tops_fn(rear + 0.03 * L)
        core.box(body, (0, ytop + 0.05, rear + 0.1), (W * 0.8, 0.04, 0.14), "Trim")  # ducktail
        # racing stripes
        for sx in (-0.12, 0.12):
            core.box(body, (sx * W, tops_fn(0.1 * L) + 0.004, 0.25 * L), (W * 0.08, 0.01, L * 0.45), "Trim")
    elif style == "rally":
        ytop = p["roof"]
        zw = rear + 0.12 * L
        core.box(body, (0, ytop + 0.02, zw), (W * 0.94, 0.04, 0.32), "CarPaint")  # big wing
        for sx in (-1, 1):
            core.box(body, (sx * W * 0.45, ytop - 0.06, zw), (0.03, 0.18, 0.34), "Trim")  # end plates
            core.box(body, (sx * (s.track / 2), s.yw - 0.05, -s.wb / 2 - s.r - 0.06), (s.tyre_w, 0.28, 0.02),
                     "Trim")  # mud flaps
        core.box(body, (0, ytop + 0.04, 0.0), (0.3, 0.06, 0.3), "Trim")  # roof vent
        zl = L / 2 - 0.02
        core.box(body, (0, tops_fn(L * 0.4) + 0.05, zl - 0.1), (W * 0.5, 0.1, 0.06), "Trim")  # light pod
        for sx in (-0.3, -0.1, 0.1, 0.3):
            core.box(body, (sx * W * 0.8, tops_fn(L * 0.4) + 0.05, zl - 0.065), (0.1, 0.08, 0.02), "HeadLight")
    elif style in ("pickup", "monster"):
        b0, b1 = p["bed"][0] * L, p["bed"][1] * L
        ytop = tops_fn((b0 + b1) / 2)
        core.box(body, (0, ytop + 0.004, (b0 + b1) / 2), (W * 0.8, 0.01, (b1 - b0) * 0.96), "Interior", faces="-y")
        for sx in (-1, 1):
            core.box(body, (sx * W * 0.42, ytop + 0.02, (b0 + b1) / 2), (0.06, 0.03, b1 - b0), "Trim")  # rails
        if style == "monster":
            roof = p["roof"]
            zc = p["roof_span"][1] * L
            core.box(body, (0, roof + 0.08, zc), (W * 0.7, 0.06, 0.08), "Trim")  # light bar
            for sx in (-0.3, -0.1, 0.1, 0.3):
                core.box(body, (sx * W * 0.7, roof + 0.08, zc + 0.045), (0.12, 0.05, 0.02), "HeadLight")
            # chassis rails and shocks, seen under the high body
            for sx in (-1, 1):
                core.box(body, (sx * W * 0.28, p["sill"] - 0.08, 0), (0.1, 0.12, L * 0.86), "Trim")
                for az in (s.wb / 2, -s.wb / 2):
                    core.cylinder(body, (sx * s.track * 0.3, s.yw, az), (sx * W * 0.32, p["sill"] + 0.05, az + 0.1),
                                  0.05, 8, "Chrome")
            for az in (s.wb / 2, -s.wb / 2):
                core.cylinder(body, (-s.track / 2 + s.tyre_w / 2, s.yw, az), (s.track / 2 - s.tyre_w / 2, s.yw, az),
                              0.07, 8, "Trim")  # axles
    elif style == "suv":
        roof = p["roof"]
        r0, r1 = p["roof_span"][0] * L, p["roof_span"][1] * L
        for sx in (-1, 1):
            core.box(body, (sx * W * 0.34, roof + 0.04, (r0 + r1) / 2), (0.04, 0.04, (r1 - r0) * 0.95), "Chrome")
        # spare wheel on the tail
        spare = core.Mesh()
        wheels.tyre(spare, s.r * 0.9, lod)
        spare = spare.transformed(lambda p_: (p_[2], p_[1] + tops_fn(rear) - 0.1 - s.r * 0.1, rear - 0.02 - p_[0]))
        body.extend(spare)
    elif style == "van":
        roof = p["roof"]
        core.box(body, (0, roof + 0.03, -0.1 * L), (W * 0.7, 0.03, L * 0.5), "Trim")  # roof rack
        for k in range(4):
            core.box(body, (0, roof + 0.06, -0.3 * L + k * 0.13 * L), (W * 0.74, 0.03, 0.04), "Trim")


def _buggy(body, s, lod):
    """An open buggy: a low tub, a tube roll cage, an exposed engine and nerf bars."""
    L, W = s.L, s.W
    seg = 14 if lod == 0 else 5
    sill = s.yw - 0.02
    tub_top = s.seat[1] + 0.08
    n = 64 if lod == 0 else 10
    zs = np.linspace(-L * 0.42, L * 0.5, n)
    rings = []
    for z in zs:
        q = (z - zs[0]) / (zs[-1] - zs[0])
        top = tub_top + 0.12 * math.sin(q * math.pi) - (0.15 if q > 0.8 else 0) * (q - 0.8) / 0.2
        nose = 1 - max(0.0, (q - 0.75) / 0.25) ** 2 * 0.55
        hw = W * 0.34 * nose
        bottom = sill + max(0.0, q - 0.85) * 0.6
        cy, hh = (top + bottom) / 2, (top - bottom) / 2
        rings.append([(x, y, z) for x, y in _ring(0, cy, hw, hh, 36 if lod == 0 else 8, power=4)])
    core.loft(body, rings, "CarPaint", cap_start=True, cap_end=True)
    # roll cage: hoops over the driver and rails to the front
    top = s.head + 0.1
    sz = s.seat[2]
    hoop = W * 0.36
    pts = [(-hoop, tub_top, sz - 0.3), (-hoop * 0.85, top, sz - 0.25), (hoop * 0.85, top, sz - 0.25),
           (hoop, tub_top, sz - 0.3)]
    for a, b in zip(pts, pts[1:]):
        core.cylinder(body, a, b, 0.035, seg, "Chrome")
    front = [(-hoop * 0.9, tub_top, sz + 0.75), (-hoop * 0.75, top - 0.1, sz + 0.25), (hoop * 0.75, top - 0.1, sz + 0.25),
             (hoop * 0.9, tub_top, sz + 0.75)]
    for a, b in zip(front, front[1:]):
        core.cylinder(body, a, b, 0.03, seg, "Chrome")
    for sx in (-1, 1):
        core.cylinder(body, (sx * hoop * 0.85, top, sz - 0.25), (sx * hoop * 0.75, top - 0.1, sz + 0.25), 0.03, seg, "Chrome")
        core.cylinder(body, (sx * hoop, tub_top, sz - 0.3), (sx * hoop * 0.8, tub_top, -L * 0.45), 0.03, seg, "Chrome")
        # nerf bars along the sides
        core.cylinder(body, (sx * W * 0.42, sill + 0.1, -s.wb / 2 + s.r + 0.1), (sx * W * 0.42, sill + 0.1, s.wb / 2 - s.r - 0.1),
                      0.035, seg, "Trim")
    # engine block and exhaust at the back
    core.box(body, (0, tub_top + 0.05, -L * 0.36), (W * 0.4, 0.3, 0.45), "Trim")
    core.box(body, (0, tub_top + 0.22, -L * 0.36), (W * 0.3, 0.06, 0.35), "Chrome")
    core.cylinder(body, (W * 0.15, tub_top + 0.1, -L * 0.4), (W * 0.2, tub_top + 0.3, -L * 0.5), 0.04, seg, "Chrome")
    # lights
    for sx in (-1, 1):
        core.box(body, (sx * W * 0.2, tub_top + 0.02, L * 0.48), (0.14, 0.1, 0.06), "HeadLight")
        core.box(body, (sx * W * 0.18, tub_top + 0.1, -L * 0.42 - 0.02), (0.12, 0.06, 0.05), "TailLight")
    core.box(body, (0, sill + 0.05, L * 0.5), (W * 0.7, 0.06, 0.06), "Trim")  # front bumper tube
    # a spare wheel strapped behind the seat and a light bar on the cage
    spare = core.Mesh()
    wheels.tyre(spare, s.r * 0.85, lod)
    spare = spare.transformed(lambda p_: (p_[2], p_[1] + tub_top + s.r * 0.75, sz - 0.55 - p_[0]))
    body.extend(spare)
    core.box(body, (0, top + 0.05, sz - 0.25), (hoop * 1.5, 0.08, 0.1), "Trim")
    for k in (-0.5, -0.17, 0.17, 0.5):
        core.box(body, (k * hoop * 1.4, top + 0.05, sz - 0.195), (0.16, 0.06, 0.02), "HeadLight")
    core.box(body, (0, s.seat[1] + 0.25, s.seat[2] + 0.6), (W * 0.5, 0.2, 0.02), "Glass")  # small screen
    _interior(body, s, lod)


def _formula(body, s, lod):
    """An open-wheel racer: a narrow nose, side pods, front and rear wings, an airbox."""
    L, W = s.L, s.W
    n = 80 if lod == 0 else 12
    m = 32 if lod == 0 else 8
    zs = np.linspace(-L * 0.47, L * 0.5, n)
    floor = s.yw - 0.05
    rings = []
    for z in zs:
        q = (z + L * 0.47) / (L * 0.97)
        if q > 0.55:  # nose tapering to a point
            k = (q - 0.55) / 0.45
            hw = 0.28 * (1 - 0.7 * k)
            top = s.seat[1] + 0.1 - 0.25 * k
        else:
            hw = 0.3 + 0.05 * math.sin(q / 0.55 * math.pi)
            top = s.seat[1] + 0.12 + (0.18 if q < 0.25 else 0.0) * (0.25 - q) / 0.25 * 0
        bottom = floor + (0.1 * max(0.0, q - 0.7) / 0.3)
        cy, hh = (top + bottom) / 2, (top - bottom) / 2
        rings.append([(x, y, z) for x, y in _ring(0, cy, hw, hh, m, power=3.0)])
    core.loft(body, rings, "CarPaint", cap_start=True, cap_end=True)
    # cockpit opening
    core.box(body, (0, s.seat[1] + 0.125, s.seat[2] + 0.1), (0.4, 0.02, 0.8), "Interior", faces="-y")
    # side pods
    for sx in (-1, 1):
        pod = core.Mesh()
        core.rounded_box(pod, (sx * (W * 0.3), floor + 0.17, -0.15 * L), (W * 0.22, 0.3, L * 0.32), 0.08, "CarPaint",
                         segments=4 if lod == 0 else 1)
        core.weld(pod)
        body.extend(pod)
        _panel(body, (sx * W * 0.3, floor + 0.19, 0.013 * L), (W * 0.18, 0.2, 0.02), "+z", "Details", "vent")
    # airbox behind the helmet and the engine cover down to the tail
    core.box(body, (0, s.head + 0.0, s.seat[2] - 0.35), (0.22, 0.28, 0.4), "CarPaint")
    _panel(body, (0, s.head + 0.05, s.seat[2] - 0.14), (0.16, 0.14, 0.02), "+z", "Details", "vent")
    # front wing ahead of the front axle, spanning the track
    fz = s.wb / 2 + s.r + 0.2
    core.box(body, (0, floor + 0.04, fz), (s.track + s.tyre_w * 0.6, 0.04, 0.38), "Trim")
    core.box(body, (0, floor + 0.1, fz - 0.1), (s.track * 0.9, 0.03, 0.16), "CarPaint")
    for sx in (-1, 1):
        core.box(body, (sx * (s.track / 2 + s.tyre_w * 0.3), floor + 0.1, fz), (0.03, 0.16, 0.42), "CarPaint")
    # rear wing on pylons over the rear axle
    rz = -s.wb / 2 - s.r * 0.6
    wy = s.head + 0.1
    core.box(body, (0, wy, rz), (W * 0.8, 0.05, 0.42), "Trim")
    core.box(body, (0, wy + 0.12, rz - 0.05), (W * 0.8, 0.04, 0.22), "CarPaint")
    for sx in (-1, 1):
        core.box(body, (sx * W * 0.4, wy + 0.02, rz), (0.03, 0.32, 0.5), "CarPaint")
        core.cylinder(body, (sx * 0.1, floor + 0.2, rz + 0.2), (sx * 0.1, wy - 0.02, rz), 0.025, 6, "Trim")
    # suspension arms to the wheel hubs
    for az in (s.wb / 2, -s.wb / 2):
        for sx in (-1, 1):
            for dy in (-0.05, 0.07):
                core.cylinder(body, (sx * 0.25, s.yw + dy, az), (sx * (s.track / 2 - s.tyre_w * 0.5), s.yw + dy * 0.6, az),
                              0.018, 5, "Trim")
    # lights: a rain light in the middle of the rear and small running lights on the nose
    for sx in (-1, 1):
        core.box(body, (sx * 0.12, s.seat[1] - 0.05, L * 0.43), (0.08, 0.03, 0.05), "HeadLight")
    core.box(body, (0, floor + 0.15, -L * 0.47 - 0.02), (0.12, 0.06, 0.04), "TailLight")
    core.box(body, (0, s.seat[1] + 0.16, s.seat[2] + 0.5), (0.3, 0.12, 0.02), "Glass")  # visor screen
    _interior(body, s, lod)


def materials(mats, v, detail_img, lod):
    color = tuple(v["color"])
    return {
        "CarPaint": mats.get("CarPaint", color=color, metallic=0.0, roughness=0.3),
        "Glass": mats.get("Glass", color=(0.06, 0.08, 0.11), metallic=0.0, roughness=0.05),
        "Trim": mats.get("Trim", color=(0.04, 0.04, 0.045), roughness=0.55),
        "Chrome": mats.get("Chrome", color=(0.92, 0.92, 0.94), metallic=1.0, roughness=0.1),
        "Interior": mats.get("Interior", color=(0.12, 0.12, 0.13), roughness=0.8),
        "Details": (mats.get("Details", color=(1, 1, 1), roughness=0.5, texture=detail_img) if detail_img
                    else mats.get("Details", color=(0.2, 0.2, 0.22), roughness=0.6)),
        "HeadLight": mats.get("HeadLight", color=(1.0, 0.97, 0.88), roughness=0.1, emission=(1.0, 0.95, 0.82),
                              strength=2.0),
        "TailLight": mats.get("TailLight", color=(0.5, 0.02, 0.02), roughness=0.15, emission=(0.9, 0.05, 0.03),
                              strength=0.6),
        "BrakeLight": mats.get("BrakeLight", color=(0.55, 0.03, 0.03), roughness=0.15, emission=(1.0, 0.06, 0.04),
                               strength=0.4),
    }


def build(index, v, out_dir, lod, shared):
    """vehicles/vehicleNN.glb (lod 0) or vehicleNN_lod1.glb."""
    core.reset_scene()
    mats = core.Materials()
    detail_img = core.image("vehicle_details", shared["detail"]) if lod == 0 else None
    mat = materials(mats, v, detail_img, lod)
    s = Shape(v)
    style = v["style"]
    body = core.Mesh()
    brake = core.Mesh()
    if style == "buggy":
        _buggy(body, s, lod)
        core.box(brake, (0, s.seat[1] + 0.04, -s.L * 0.42 - 0.03), (0.3, 0.05, 0.04), "BrakeLight")
    elif style == "formula":
        _formula(body, s, lod)
        core.box(brake, (0, s.yw + 0.12, -s.L * 0.47 - 0.035), (0.1, 0.04, 0.04), "BrakeLight")
    else:
        p = _profile(style, s)
        zs, tops = _body(body, s, p, lod)
        tops_fn = lambda z: float(np.interp(z, zs, tops))  # noqa: E731
        _cabin(body, s, p, tops_fn, lod)
        _lights_and_trim(body, brake, s, p, tops_fn, lod, style)
        _interior(body, s, lod)
        _style_extras(body, s, p, tops_fn, lod, style, None)
    extras = {"vehicle": v["name"], "style": style, "lod": lod, "length": v["length"], "width": v["width"],
              "height": v["height"], "wheelRadius": v["wheelRadius"]}
    tread = core.image("tyre_tread_normal", shared["tread"], data=True) if lod == 0 else None
    tyre_mats = wheels.tyre_materials(mats, tread, lod)
    mat.update(tyre_mats)  # the spare wheel is part of the body
    root = core.empty("vehicle", extras=extras)
    core.to_object("body", body, mat, parent=root, auto_smooth=50)
    core.to_object("brake_lights", brake, mat, parent=root)
    tris = {"body": body.triangles() + brake.triangles()}
    for name, c in wheel_centres(v).items():
        pivot = core.empty(f"wheel_{name}", c, parent=root,
                           extras={"wheelRadius": v["wheelRadius"], "side": "left" if c[0] < 0 else "right"})
        t = core.Mesh()
        wheels.tyre(t, v["wheelRadius"], lod)
        core.to_object(f"tyre_{name}", t, tyre_mats, parent=pivot, auto_smooth=60)
        tris[f"tyre_{name}"] = t.triangles()
    seat_pos = seat(v)
    core.empty("seat", seat_pos, parent=root)
    for side, sx in (("L", -1), ("R", 1)):
        core.empty(f"ik_hand_{side}", (sx * HAND[0], seat_pos[1] + HAND[1], seat_pos[2] + HAND[2]), parent=root)
        core.empty(f"ik_foot_{side}", (sx * FOOT[0], seat_pos[1] + FOOT[1], seat_pos[2] + FOOT[2]), parent=root)
    core.empty("exhaust", (v["width"] * 0.22, s.ground + 0.25, -v["length"] / 2 - 0.05), parent=root)
    suffix = "" if lod == 0 else "_lod1"
    path = f"{out_dir}/vehicles/vehicle{index:02d}{suffix}.glb"
    core.export_glb(path, tangents=lod == 0)
    return path, tris
