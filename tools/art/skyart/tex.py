# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""Textures drawn with numpy: every picture is an (h, w, 4) float array, first row at the top.

All noise is seeded, so a rebuild draws the same pixels. Tiling pictures use periodic noise.
"""

import math

import numpy as np


def rng(seed):
    return np.random.default_rng(seed)


def _upsample_periodic(grid, h, w):
    """Bilinear, wrapping: a small random grid stretched over (h, w) without a seam."""
    gh, gw = grid.shape
    y = np.arange(h) * gh / h
    x = np.arange(w) * gw / w
    y0 = np.floor(y).astype(int)
    x0 = np.floor(x).astype(int)
    fy = (y - y0)[:, None]
    fx = (x - x0)[None, :]
    fy = fy * fy * (3 - 2 * fy)
    fx = fx * fx * (3 - 2 * fx)
    y1 = (y0 + 1) % gh
    x1 = (x0 + 1) % gw
    a = grid[y0][:, x0]
    b = grid[y0][:, x1]
    c = grid[y1][:, x0]
    d = grid[y1][:, x1]
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


def noise(h, w, seed, cells=8, octaves=4, gain=0.5, cells_y=None):
    """Periodic fractal value noise in 0..1."""
    r = rng(seed)
    out = np.zeros((h, w))
    amp = 1.0
    total = 0.0
    cy = cells_y or cells
    for o in range(octaves):
        gy, gx = max(1, int(cy * 2 ** o)), max(1, int(cells * 2 ** o))
        out += amp * _upsample_periodic(r.random((gy, gx)), h, w)
        total += amp
        amp *= gain
    return out / total


def rgba(color, h, w):
    out = np.ones((h, w, 4))
    out[..., :3] = color[:3]
    return out


def shade(base, amount):
    """Multiplies an (h, w, 4) picture's colour by (h, w) factors."""
    out = base.copy()
    out[..., :3] *= amount[..., None]
    return np.clip(out, 0, 1)


def mix(a, b, t):
    t = np.clip(t, 0, 1)[..., None]
    out = a * (1 - t) + b * t
    return out


def normal_from_height(height, strength=2.0):
    """A tangent-space normal map (OpenGL convention, +Y up the picture) from a height field."""
    dx = (np.roll(height, -1, axis=1) - np.roll(height, 1, axis=1)) * 0.5
    dy = (np.roll(height, 1, axis=0) - np.roll(height, -1, axis=0)) * 0.5  # rows run down the picture
    n = np.stack([-dx * strength, -dy * strength, np.ones_like(height)], axis=-1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    out = np.ones(height.shape + (4,))
    out[..., :3] = n * 0.5 + 0.5
    return out


def stripes(w, period, duty=0.5, soft=1.0):
    """A row of 0/1 stripes along x with softened edges (pixels)."""
    x = np.arange(w) % period
    edge = np.minimum(x, period * duty - x)
    inside = (x < period * duty).astype(float)
    return np.clip(inside * np.clip(edge / soft + 0.5, 0, 1) + 0 * x, 0, 1)


def srgb(c):
    return tuple(float(v) for v in c)


# ---- track atlas ---------------------------------------------------------------------------------

# The atlas is eight full-width bands of 128 pixels; each band repeats along u (across the picture),
# and a face maps into its band's rows only. Band order (top of the picture first):
BANDS = ["asphalt", "kerb", "deck", "rock", "chevron", "barrier", "banner", "gold"]
BAND_PX = 128
ATLAS_PX = 1024
# Texture period along u, metres: one band spans the atlas width once per period.
PERIOD = {"asphalt": 8.0, "kerb": 4.0, "deck": 8.0, "rock": 16.0, "chevron": 8.0, "barrier": 4.0,
          "banner": 8.0, "gold": 2.0}
INSET_PX = 6  # kept clear at a band's top and bottom edge against bleeding between bands


def band_v(name, t):
    """v of a point `t` (0..1) across band `name` (glTF v runs down the picture from the top)."""
    i = BANDS.index(name)
    top = i * BAND_PX + INSET_PX
    bottom = (i + 1) * BAND_PX - INSET_PX
    px = top + (bottom - top) * t
    # Blender's UV v runs up the picture; the exporter flips it to glTF's downward v.
    return 1.0 - px / ATLAS_PX


THEMES = {
    "canyon": {
        "asphalt": (0.30, 0.30, 0.31), "line": (0.93, 0.92, 0.88), "kerb_a": (0.78, 0.12, 0.10),
        "kerb_b": (0.95, 0.95, 0.93), "deck": (0.62, 0.55, 0.47), "rock_a": (0.70, 0.42, 0.24),
        "rock_b": (0.83, 0.60, 0.38), "rock_c": (0.55, 0.30, 0.18), "barrier_a": (0.85, 0.85, 0.86),
        "barrier_b": (0.80, 0.14, 0.12), "banner_a": (0.10, 0.55, 0.95), "banner_b": (1.0, 0.78, 0.15),
    },
    "sky": {
        "asphalt": (0.33, 0.34, 0.37), "line": (0.95, 0.96, 0.98), "kerb_a": (0.80, 0.12, 0.12),
        "kerb_b": (0.96, 0.96, 0.97), "deck": (0.72, 0.75, 0.80), "rock_a": (0.45, 0.46, 0.48),
        "rock_b": (0.58, 0.60, 0.62), "rock_c": (0.36, 0.37, 0.40), "barrier_a": (0.88, 0.90, 0.94),
        "barrier_b": (0.12, 0.45, 0.90), "banner_a": (0.10, 0.55, 0.95), "banner_b": (1.0, 0.78, 0.15),
    },
}


def track_atlas(theme, seed):
    """The theme's colour atlas and its normal atlas (both 1024²)."""
    c = THEMES[theme]
    W, B = ATLAS_PX, BAND_PX
    colour = np.zeros((W, W, 4))
    height = np.zeros((W, W))
    y = np.arange(B)[:, None] / B  # 0 at the band's top
    x = np.arange(W)[None, :] / W

    def put(name, rgba_band, h_band):
        i = BANDS.index(name)
        colour[i * B:(i + 1) * B] = rgba_band
        height[i * B:(i + 1) * B] = h_band

    # Asphalt: grain, darker wear in the wheel tracks, a dashed centre line and solid edge lines.
    grain = noise(B, W, seed + 1, cells=64, octaves=3, cells_y=8)
    blotch = noise(B, W, seed + 2, cells=6, octaves=3, cells_y=2)
    wear = 1 - 0.10 * (np.exp(-((y - 0.3) / 0.08) ** 2) + np.exp(-((y - 0.7) / 0.08) ** 2))
    base = shade(rgba(c["asphalt"], B, W), (0.82 + 0.3 * grain) * (0.9 + 0.2 * blotch) * wear)
    line = np.zeros((B, W))
    line += (np.abs(y - 0.06) < 0.018) + (np.abs(y - 0.94) < 0.018)
    dash = ((np.arange(W) % (W // 2)) < W * 0.3)[None, :]
    line += (np.abs(y - 0.5) < 0.016) * dash
    line = np.clip(line, 0, 1) * (0.75 + 0.25 * noise(B, W, seed + 3, cells=32, octaves=2, cells_y=4))
    put("asphalt", mix(base, rgba(c["line"], B, W), line), grain * 0.6 + line * 0.15)

    # Kerb: alternating blocks along u (four per period) with a bevelled top.
    block = stripes(W, W // 4, 0.5, soft=2.0)[None, :] * np.ones((B, 1))
    k = mix(rgba(c["kerb_a"], B, W), rgba(c["kerb_b"], B, W), block)
    k = shade(k, 0.9 + 0.1 * noise(B, W, seed + 4, cells=32, octaves=2, cells_y=4))
    bevel = np.clip(np.minimum(y, 1 - y) * 6, 0, 1)
    put("kerb", k, bevel * 0.6)

    # Deck: concrete slabs with joints every two metres and a rough surface.
    n = noise(B, W, seed + 5, cells=48, octaves=4, cells_y=6)
    joints = ((np.arange(W) % (W // 4)) < 3)[None, :] * np.ones((B, 1))
    joints = np.maximum(joints, (np.abs(y - 0.5) < 0.012))
    d = shade(rgba(c["deck"], B, W), (0.85 + 0.25 * n) * (1 - 0.35 * joints))
    put("deck", d, n * 0.4 - joints * 0.5)

    # Rock: horizontal strata (across v) broken by noise, the canyon's sandstone or island stone.
    wob = noise(B, W, seed + 6, cells=8, octaves=3, cells_y=2)
    layers = np.sin((y + 0.15 * wob) * math.pi * 7) * 0.5 + 0.5
    rough = noise(B, W, seed + 7, cells=40, octaves=4, cells_y=6)
    r = mix(rgba(c["rock_a"], B, W), rgba(c["rock_b"], B, W), layers)
    r = mix(r, rgba(c["rock_c"], B, W), np.clip((rough - 0.55) * 3, 0, 1))
    r = shade(r, 0.8 + 0.35 * rough)
    put("rock", r, layers * 0.5 + rough * 0.7)

    # Chevrons: yellow/black arrows pointing along +u (the direction of travel).
    phase = (x * 4 + np.abs(y - 0.5) * 2.0) % 1.0  # four arrows per period, tips one arrow ahead
    chev = (phase < 0.5).astype(float)
    ch = mix(rgba((0.08, 0.08, 0.08), B, W), rgba((1.0, 0.78, 0.05), B, W), chev)
    ch = shade(ch, 0.9 + 0.15 * noise(B, W, seed + 8, cells=32, octaves=2, cells_y=4))
    put("chevron", ch, chev * 0.1)

    # Barrier: painted crash barrier panels with bolts.
    panel = stripes(W, W // 2, 0.5, soft=3.0)[None, :] * np.ones((B, 1))
    bar = mix(rgba(c["barrier_a"], B, W), rgba(c["barrier_b"], B, W), panel)
    ridge = np.cos((y - 0.5) * math.pi * 2) * 0.5 + 0.5
    bar = shade(bar, 0.75 + 0.25 * ridge)
    put("barrier", bar, ridge * 0.5)

    # Banner: the interface accent blue with a band of accent yellow and a chequered strip.
    ban = rgba(c["banner_a"], B, W)
    stripe = (np.abs(y - 0.5) < 0.18) * np.ones((1, W))
    ban = mix(ban, rgba(c["banner_b"], B, W), stripe)
    checker = ((np.floor(x * 32) + np.floor(y * 8)) % 2)
    edge = ((y < 0.2) | (y > 0.8)).astype(float)
    ban = mix(ban, mix(rgba((0.05, 0.05, 0.06), B, W), rgba((0.97, 0.97, 0.97), B, W), checker), edge)
    put("banner", ban, stripe * 0.2)

    # Gold: coins and trophies, with a raised rim and an emboss ring.
    g = noise(B, W, seed + 9, cells=32, octaves=2, cells_y=4)
    gold = shade(rgba((1.0, 0.74, 0.18), B, W), 0.85 + 0.25 * g)
    put("gold", gold, g * 0.2)

    return colour, normal_from_height(height, strength=3.0)


# ---- tyres ---------------------------------------------------------------------------------------

def tread_normal(seed=17):
    """512² tyre normal map: tread blocks in the middle half of v, sidewall ribs and letters outside."""
    S = 512
    y = np.arange(S)[:, None] / S
    x = np.arange(S)[None, :] / S
    h = np.zeros((S, S))
    tread = (np.abs(y - 0.5) < 0.25)
    # Diagonal blocks: grooves every 1/24 of the circumference, staggered on each half.
    side = np.sign(y - 0.5)
    phase = (x * 24 + side * (y - 0.5) * 3) % 1.0
    blocks = (phase < 0.7) & (np.abs(y - 0.5) > 0.02)
    h += tread * blocks * 1.0
    h += tread * (np.abs(np.abs(y - 0.5) - 0.12) > 0.012) * 0.2
    ribs = (~tread) * (0.5 + 0.5 * np.cos(y * math.pi * 60)) * 0.15
    lettering = (~tread) * (np.abs(np.abs(y - 0.5) - 0.36) < 0.03) * ((x * 40 % 1.0) < 0.55) * 0.5
    h += ribs + lettering
    h += noise(S, S, seed, cells=64, octaves=2) * 0.08
    return normal_from_height(h, strength=4.0)


# ---- vehicle details -----------------------------------------------------------------------------

# The 512² detail sheet's regions in UV (u0, v0, u1, v1), v up the picture as Blender uses.
DETAIL = {
    "grille": (0.0, 0.5, 0.5, 1.0),
    "plate": (0.5, 0.75, 1.0, 1.0),
    "lens": (0.5, 0.5, 1.0, 0.75),
    "vent": (0.0, 0.0, 0.5, 0.5),
    "dash": (0.5, 0.0, 1.0, 0.5),
}


def detail_sheet(seed=23):
    """The vehicles' 512² detail sheet: grille mesh, number plate, light lens, vents, dashboard."""
    S = 512
    H = S // 2
    img = np.zeros((S, S, 4))
    img[..., 3] = 1
    yy = np.arange(H)[:, None] / H
    xx = np.arange(H)[None, :] / H
    # grille (top left): honeycomb-ish dark mesh
    hexa = (np.abs(np.sin(xx * math.pi * 16 + (np.floor(yy * 10) % 2) * math.pi / 2)) > 0.35) & \
           ((yy * 10 % 1.0) > 0.18)
    g = np.where(hexa[..., None], [0.05, 0.05, 0.06, 1], [0.32, 0.33, 0.35, 1])
    img[:H, :H] = g
    # plate (top right, upper half): white plate with a dark border and blocky characters
    py = np.arange(H // 2)[:, None] / (H // 2)
    px = np.arange(H)[None, :] / H
    plate = np.ones((H // 2, H, 4))
    plate[..., :3] = (0.95, 0.95, 0.9)
    border = (px < 0.04) | (px > 0.96) | (py < 0.08) | (py > 0.92)
    chars = ((px * 7 % 1.0) < 0.62) & (px > 0.1) & (px < 0.9) & (np.abs(py - 0.5) < 0.26)
    gaps = (np.abs((py - 0.5)) < 0.05) & ((px * 14 % 1.0) < 0.5)
    ink = border | (chars & ~gaps)
    plate[ink] = (0.08, 0.1, 0.2, 1)
    img[:H // 2, H:] = plate
    # lens (top right, lower half): prism ridges
    lens = 0.75 + 0.25 * np.cos(px * math.pi * 24) * np.cos(py * math.pi * 6)
    img[H // 2:H, H:, :3] = lens[..., None]
    # vent (bottom left): dark slats
    slat = (np.sin(yy * math.pi * 16) > 0.2)
    img[H:, :H, :3] = np.where(slat[..., None], 0.04, 0.18)
    # dash (bottom right): two dials on a dark panel
    d = np.ones((H, H, 3)) * 0.12
    for cx in (0.3, 0.7):
        r = np.hypot(xx - cx, yy - 0.5)
        d[(r < 0.17) & (r > 0.15)] = 0.85
        d[r < 0.15] = 0.05
        needle = (np.abs((xx - cx) + (yy - 0.5) * 0.6) < 0.01) & (r < 0.13)
        d[needle] = (1.0, 0.4, 0.1)
    img[H:, H:, :3] = d
    return img


# ---- worlds --------------------------------------------------------------------------------------

def world_sheet(theme, seed):
    """A world's 1024² sheet in four 512² quarters (top left first): ground, cliff, water, far."""
    S = 1024
    Q = S // 2
    img = np.ones((S, S, 4))
    if theme == "canyon":
        n = noise(Q, Q, seed, cells=16, octaves=5)
        sand = mix(rgba((0.86, 0.72, 0.52), Q, Q), rgba((0.76, 0.58, 0.40), Q, Q), n)
        img[:Q, :Q] = shade(sand, 0.9 + 0.2 * noise(Q, Q, seed + 1, cells=64, octaves=2))
        y = np.arange(Q)[:, None] / Q
        wob = noise(Q, Q, seed + 2, cells=6, octaves=3)
        layers = np.sin((y + 0.1 * wob) * math.pi * 18) * 0.5 + 0.5
        cliff = mix(rgba((0.72, 0.40, 0.22), Q, Q), rgba((0.88, 0.64, 0.42), Q, Q), layers)
        cliff = mix(cliff, rgba((0.52, 0.26, 0.15), Q, Q), np.clip((y - 0.75) * 4, 0, 1))
        img[:Q, Q:] = shade(cliff, 0.8 + 0.3 * noise(Q, Q, seed + 3, cells=32, octaves=4))
        w = noise(Q, Q, seed + 4, cells=24, octaves=3)
        img[Q:, :Q] = mix(rgba((0.10, 0.45, 0.48), Q, Q), rgba((0.35, 0.70, 0.68), Q, Q), w * w)
        far = mix(rgba((0.70, 0.62, 0.60), Q, Q), rgba((0.60, 0.66, 0.78), Q, Q), y)
        img[Q:, Q:] = far
    else:
        n = noise(Q, Q, seed, cells=16, octaves=5)
        grass = mix(rgba((0.30, 0.62, 0.25), Q, Q), rgba((0.50, 0.75, 0.30), Q, Q), n)
        img[:Q, :Q] = shade(grass, 0.85 + 0.25 * noise(Q, Q, seed + 1, cells=64, octaves=2))
        y = np.arange(Q)[:, None] / Q
        rock = mix(rgba((0.55, 0.55, 0.57), Q, Q), rgba((0.36, 0.36, 0.40), Q, Q),
                   noise(Q, Q, seed + 2, cells=12, octaves=5))
        rock = mix(rgba((0.42, 0.32, 0.22), Q, Q), rock, np.clip(y * 6, 0, 1))
        img[:Q, Q:] = rock
        c = noise(Q, Q, seed + 3, cells=8, octaves=5)
        img[Q:, :Q] = mix(rgba((0.80, 0.86, 0.95), Q, Q), rgba((1.0, 1.0, 1.0), Q, Q), c)
        # city: window grid in blue haze
        xx = np.arange(Q)[None, :] / Q
        windows = ((xx * 32 % 1.0) < 0.55) & ((y * 48 % 1.0) < 0.5)
        lit = noise(Q, Q, seed + 5, cells=64, octaves=1) > 0.6
        city = np.where(windows[..., None], np.where(lit[..., None], [0.85, 0.88, 0.95, 1], [0.35, 0.45, 0.60, 1]),
                        [0.50, 0.58, 0.70, 1])
        img[Q:, Q:] = city
    img[..., 3] = 1
    return img


QUARTER = {"ground": (0.0, 0.5), "cliff": (0.5, 0.5), "water": (0.0, 0.0), "far": (0.5, 0.0)}


def quarter_uv(name, u, v):
    """(u, v) in 0..1 inside a world-sheet quarter → sheet UV (Blender's v runs up the picture)."""
    u0, v0 = QUARTER[name]
    pad = 0.01
    return (u0 + pad + (0.5 - 2 * pad) * (u % 1.0 if u != 1.0 else 1.0), v0 + pad + (0.5 - 2 * pad) * v)


def garage_sheet(seed=31):
    """The garage's 1024²: floor tiles (top half), wall panels (bottom left), light strip (bottom right)."""
    S = 1024
    Q = S // 2
    img = np.ones((S, S, 4))
    y = np.arange(Q)[:, None] / Q
    x = np.arange(S)[None, :] / S
    n = noise(Q, S, seed, cells=32, octaves=4, cells_y=16)
    tiles = ((x * 8 % 1.0) < 0.015) | ((y * 4 % 1.0) < 0.03)
    floor = mix(rgba((0.30, 0.31, 0.34), Q, S), rgba((0.40, 0.41, 0.44), Q, S), n)
    floor = shade(floor, np.where(tiles, 0.55, 1.0))
    img[:Q] = floor
    xq = np.arange(Q)[None, :] / Q
    panels = ((xq * 4 % 1.0) < 0.02) | ((y * 2 % 1.0) < 0.02)
    wall = shade(rgba((0.55, 0.58, 0.64), Q, Q), (0.9 + 0.15 * noise(Q, Q, seed + 1, cells=16, octaves=3)) *
                 np.where(panels, 0.5, 1.0))
    img[Q:, :Q] = wall
    img[Q:, Q:] = rgba((1.0, 0.98, 0.92), Q, Q)
    return img
