# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""The track kit of each theme: one file per theme (track/canyon.glb, track/sky.glb).

Every top-level node is the model of one piece kind of the level files, named by the kind (`road`,
`platform`, `ramp`, `wall`, `scenery`, `coin`, `checkpoint`, `slowMo`, `hurdle`, `bumper`, `prop`)
plus the gates `start` and `finish` and a roadside `sign`. A kind's node carries in its extras the
reference size it is modelled at (`"size"`, the kind's default size in the level format) and its
origin is the piece's own: the centre of the piece's box (the ramp: the middle of its bottom, as its
wedge collider), so a piece's drivable top is where its collider's is.

Each child of a kind is a part that the level builder fits to the piece's size S (reference R), per
axis, by the part's `"fit"` extra, three letters for x, y, z:
  s  stretch with the piece: position and scale × S/R
  l  keep its size, stay as far from the low side (−S/2) as it is modelled from −R/2
  h  keep its size, stay as far from the high side (+S/2)
  c  keep its size and place
  r  repeat: the part is one tile of length `"tile"` centred on 0 along the axis; n = max(1,
     round(S / tile)) copies side by side over S, each scaled by S / (n × tile)
Tiles are a whole number of texture periods long, so texture coordinates stay in world units along
long pieces. All parts of a theme share one 1024² atlas (colour and normal map) of full-width bands
that repeat along u: asphalt, kerb, deck, rock, chevron, barrier, banner, gold.
"""

import math

import numpy as np

from . import core, tex

THEMES = ["canyon", "sky"]

# Default sizes of the level format's piece kinds (the reference each model is built at).
SIZES = {
    "road": (10, 1, 20), "platform": (12, 1, 12), "ramp": (8, 3, 12), "wall": (0.5, 1.2, 20),
    "scenery": (4, 4, 4), "coin": (1.6, 1.6, 1.6), "checkpoint": (12, 6, 1), "slowMo": (10, 6, 2),
    "hurdle": (1.5, 1.5, 1.5), "bumper": (1.6, 1.6, 1.6), "prop": (0.8, 1.2, 0.8),
    "start": (16, 7, 1), "finish": (16, 7, 1), "sign": (2.4, 2.6, 0.3),
}
ROAD_TILE = 16.0   # metres: two periods of the asphalt band
KERB_W = 0.5       # kerb strip width at each road edge
WALL_TILE = 8.0


def quad(mesh, p, band, u, t, material, smooth=False):
    """A four-corner face p[0..3] (counter-clockwise from outside); u along, t (0..1) across the band."""
    idx = [mesh.vert(q) for q in p]
    uvs = [(u[0], tex.band_v(band, t[0])), (u[1], tex.band_v(band, t[0])), (u[1], tex.band_v(band, t[1])),
           (u[0], tex.band_v(band, t[1]))]
    mesh.face(idx, material, uvs, smooth)


def box_banded(mesh, lo, hi, bands, material, period=None):
    """A box whose faces map into bands; bands = {face: band} with faces '+x' '-x' '+y' '-y' '+z' '-z'."""
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    P = lambda b: period or tex.PERIOD[b]  # noqa: E731
    faces = {
        "+y": ([(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)], (z0, z1), None),
        "-y": ([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], (x0, x1), None),
        "+x": ([(x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1)], (-z1, -z0), None),
        "-x": ([(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)], (z0, z1), None),
        "+z": ([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (x0, x1), None),
        "-z": ([(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)], (-x1, -x0), None),
    }
    for key, band in bands.items():
        pts, (a, b), _ = faces[key]
        quad(mesh, pts, band, (a / P(band), b / P(band)), (0, 1), material)


class Kit:
    def __init__(self, theme):
        self.theme = theme
        self.parts = []  # (kind, part name, mesh, position, fit, tile, material map)

    def part(self, kind, name, mesh, fit, position=(0, 0, 0), tile=None):
        self.parts.append((kind, name, mesh, position, fit, tile))


def road(kit, theme):
    W, H, L = SIZES["road"]
    top = H / 2
    a = W / 2 - KERB_W
    T = ROAD_TILE
    deck = core.Mesh()
    # across the road in four strips so the light falls evenly; lane lines in the band's t
    xs = np.linspace(-a, a, 5)
    for i in range(4):
        quad(deck, [(xs[i], top, -T / 2), (xs[i], top, T / 2), (xs[i + 1], top, T / 2), (xs[i + 1], top, -T / 2)],
             "asphalt", (-T / 2 / 8, T / 2 / 8), ((xs[i] + a) / (2 * a), (xs[i + 1] + a) / (2 * a)), "Track")
    kit.part("road", "deck", deck, "shr", tile=T)
    for side, fit in ((-1, "lhr"), (1, "hhr")):
        k = core.Mesh()
        x_in, x_out = side * a, side * (W / 2)
        crown = top + 0.015
        xm = (x_in + x_out) / 2
        lo, hi = (x_in, x_out) if side > 0 else (x_out, x_in)
        mid_lo = (lo + xm) / 2
        mid_hi = (xm + hi) / 2
        # a low crown (1.5 cm) so the kerb catches the light, flush at both edges
        pts = [lo, mid_lo, mid_hi, hi]
        ys = [top, crown, crown, top]
        for i in range(3):
            quad(k, [(pts[i], ys[i], -T / 2), (pts[i], ys[i], T / 2), (pts[i + 1], ys[i + 1], T / 2),
                     (pts[i + 1], ys[i + 1], -T / 2)], "kerb", (-T / 2 / 4, T / 2 / 4), (i / 3, (i + 1) / 3), "Track")
        kit.part("road", f"kerb_{'L' if side < 0 else 'R'}", k, fit, tile=T)
    skirt = core.Mesh()
    side_band = "rock" if theme == "canyon" else "barrier"
    for x, sign in ((W / 2, 1), (-W / 2, -1)):
        z0, z1 = (-T / 2, T / 2) if sign > 0 else (T / 2, -T / 2)
        quad(skirt, [(x, -H / 2, z1), (x, -H / 2, z0), (x, top, z0), (x, top, z1)][::1] if sign > 0 else
             [(x, -H / 2, z1), (x, -H / 2, z0), (x, top, z0), (x, top, z1)], side_band,
             (z1 / tex.PERIOD[side_band], z0 / tex.PERIOD[side_band]), (0.0, 1.0), "Track")
    quad(skirt, [(-W / 2, -H / 2, -T / 2), (W / 2, -H / 2, -T / 2), (W / 2, -H / 2, T / 2), (-W / 2, -H / 2, T / 2)],
         "deck", (-W / 2 / 8, W / 2 / 8), (0, 1), "Track")
    kit.part("road", "skirt", skirt, "ssr", tile=T)
    for zs, fit in ((-1, "ssl"), (1, "ssh")):
        cap = core.Mesh()
        z = zs * L / 2
        pts = [(-W / 2, -H / 2, z), (W / 2, -H / 2, z), (W / 2, top, z), (-W / 2, top, z)]
        if zs < 0:
            pts = pts[::-1]
        quad(cap, pts, side_band, (-W / 2 / 8, W / 2 / 8), (0, 1), "Track")
        kit.part("road", "cap_back" if zs < 0 else "cap_front", cap, fit)


def platform(kit, theme):
    W, H, L = SIZES["platform"]
    top = H / 2
    a = W / 2 - KERB_W
    deck = core.Mesh()
    quad(deck, [(-a, top, -a), (-a, top, a), (a, top, a), (a, top, -a)], "deck", (-a / 8, a / 8), (0, 1), "Track")
    kit.part("platform", "deck", deck, "shs")
    for name, fit, x0, x1, z0, z1 in (("edge_L", "lhs", -W / 2, -a, -W / 2, W / 2), ("edge_R", "hhs", a, W / 2, -W / 2, W / 2),
                                      ("edge_B", "shl", -a, a, -W / 2, -a), ("edge_F", "shh", -a, a, a, W / 2)):
        k = core.Mesh()
        pts = [(x0, top, z0), (x0, top, z1), (x1, top, z1), (x1, top, z0)]
        if name in ("edge_L", "edge_R"):  # u along z
            quad(k, pts, "kerb", (z0 / 4, z1 / 4), (0, 1), "Track")
        else:  # u along x: start the face on its x edge
            quad(k, [pts[3], pts[0], pts[1], pts[2]], "kerb", (x1 / 4, x0 / 4), (0, 1), "Track")
        kit.part("platform", name, k, fit)
    skirt = core.Mesh()
    band = "rock" if theme == "canyon" else "barrier"
    box_banded(skirt, (-W / 2, -H / 2, -L / 2), (W / 2, top, L / 2), {"+x": band, "-x": band, "+z": band, "-z": band,
                                                                      "-y": "deck"}, "Track")
    kit.part("platform", "skirt", skirt, "sss")


def ramp(kit, theme):
    W, H, L = SIZES["ramp"]
    slope = core.Mesh()
    # the wedge rises from the back (−z, height 0) to the front (+z, height H); chevrons point up it
    n = 4
    xs = np.linspace(-W / 2 + 0.4, W / 2 - 0.4, n + 1)
    length = math.hypot(L, H)
    for i in range(n):
        quad(slope, [(xs[i], 0, -L / 2), (xs[i], H, L / 2), (xs[i + 1], H, L / 2), (xs[i + 1], 0, -L / 2)],
             "chevron", (0.0, length / 8), ((xs[i] + W / 2) / W, (xs[i + 1] + W / 2) / W), "Track")
    kit.part("ramp", "slope", slope, "sss")
    for side in (-1, 1):
        k = core.Mesh()
        x_in, x_out = side * (W / 2 - 0.4), side * W / 2
        lo, hi = min(x_in, x_out), max(x_in, x_out)
        quad(k, [(lo, 0, -L / 2), (lo, H, L / 2), (hi, H, L / 2), (hi, 0, -L / 2)], "kerb", (0.0, length / 4),
             (0, 1), "Track")
        kit.part("ramp", f"kerb_{'L' if side < 0 else 'R'}", k, "lss" if side < 0 else "hss")
    sides = core.Mesh()
    band = "rock" if theme == "canyon" else "deck"
    for x, s in ((-W / 2, -1), (W / 2, 1)):
        tri = [(x, 0, -L / 2), (x, 0, L / 2), (x, H, L / 2)]
        if s > 0:
            tri = tri[::-1]
        idx = [sides.vert(p) for p in tri]
        uvs = [(p[2] / 8, tex.band_v(band, p[1] / H)) for p in tri]
        sides.face(idx, "Track", uvs, False)
    quad(sides, [(-W / 2, 0, L / 2), (W / 2, 0, L / 2), (W / 2, H, L / 2), (-W / 2, H, L / 2)], band,
         (-W / 2 / 8, W / 2 / 8), (1, 0), "Track")
    quad(sides, [(-W / 2, 0, -L / 2), (W / 2, 0, -L / 2), (W / 2, 0, L / 2), (-W / 2, 0, L / 2)], "deck",
         (-W / 16, W / 16), (0, 1), "Track")
    kit.part("ramp", "body", sides, "sss")


def wall(kit, theme):
    W, H, L = SIZES["wall"]
    T = WALL_TILE
    m = core.Mesh()
    # a barrier: wider foot, sloped faces, flat cap; the face band shows the red/white panels
    foot, waist = W / 2, W * 0.32
    prof = [(-foot, -H / 2), (-foot, -H / 2 + 0.12), (-waist, -H / 2 + 0.35), (-waist * 0.9, H / 2),
            (waist * 0.9, H / 2), (waist, -H / 2 + 0.35), (foot, -H / 2 + 0.12), (foot, -H / 2)]
    for i in range(len(prof) - 1):
        (xa, ya), (xb, yb) = prof[i], prof[i + 1]
        band = "barrier" if abs(xa) > 0.01 or abs(xb) > 0.01 else "deck"
        top = abs(ya - H / 2) < 1e-6 and abs(yb - H / 2) < 1e-6
        band = "deck" if top else "barrier"
        t0 = (ya + H / 2) / H
        t1 = (yb + H / 2) / H
        quad(m, [(xa, ya, T / 2), (xb, yb, T / 2), (xb, yb, -T / 2), (xa, ya, -T / 2)], band,
             (0, 0), (t0, t1), "Track")
        # u along z: fix the corners' u (quad() gives two u values; faces here run along z)
        idx, uvs, mat, smooth = m.faces[-1]
        v0, v1 = tex.band_v(band, t0), tex.band_v(band, t1)
        P = tex.PERIOD[band]
        m.faces[-1] = (idx, [(T / 2 / P, v0), (T / 2 / P, v1), (-T / 2 / P, v1), (-T / 2 / P, v0)], mat, smooth)
    kit.part("wall", "barrier", m, "ssr", tile=T)
    for zs, fit in ((-1, "ssl"), (1, "ssh")):
        cap = core.Mesh()
        z = zs * L / 2
        pts = [(x, y, z) for x, y in prof]
        if zs > 0:
            pts = pts[::-1]
        idx = [cap.vert(p) for p in pts]
        cap.face(idx, "Track", [(p[0] / 4, tex.band_v("deck", (p[1] + H / 2) / H)) for p in pts], False)
        kit.part("wall", "cap_back" if zs < 0 else "cap_front", cap, fit)


def hurdle(kit, theme):
    S = SIZES["hurdle"][0]
    m = core.Mesh()
    h = S / 2
    box_banded(m, (-h, -h, -h), (h, h, h), {"+z": "chevron", "-z": "chevron", "+x": "chevron", "-x": "chevron",
                                             "+y": "barrier"}, "Track", period=S * 2)
    # bevelled top rim in metal
    core.box(m, (0, h + 0.04, 0), (S * 1.04, 0.08, S * 1.04), "TrackMetal")
    kit.part("hurdle", "block", m, "sss")


def bumper(kit, theme):
    S = SIZES["bumper"][0]
    r = S / 2
    m = core.Mesh()
    # a pinball post: a drum with a glowing ring and a metal cap
    prof = [(0.0, -r), (r * 0.98, -r), (r, -r * 0.5), (r * 0.92, -r * 0.2)]
    glow = [(r * 0.92, -r * 0.2), (r * 1.02, 0.0), (r * 0.92, r * 0.2)]
    cap = [(r * 0.92, r * 0.2), (r, r * 0.5), (r * 0.98, r), (r * 0.5, r * 1.02), (0.0, r * 1.04)]
    for part, mat in ((prof, "Track"), (glow, "TrackGlow"), (cap, "TrackMetal")):
        pts = [(y, rr) for rr, y in part]
        _lathe_y(m, pts, 24, mat, band="barrier")
    kit.part("bumper", "post", m, "sss")


def _lathe_y(mesh, profile, seg, material, band="deck"):
    """Revolves (y, radius) points about the Y axis; u round, t along the profile in a band."""
    rings = []
    for y, r in profile:
        rings.append([(r * math.sin(2 * math.pi * s / seg), y, r * math.cos(2 * math.pi * s / seg)) for s in range(seg + 1)])
    ids = [[mesh.vert(p) for p in ring] for ring in rings]
    for k in range(len(rings) - 1):
        for s in range(seg):
            q = [ids[k][s], ids[k][s + 1], ids[k + 1][s + 1], ids[k + 1][s]]
            t0, t1 = k / (len(rings) - 1), (k + 1) / (len(rings) - 1)
            uv = [(s / seg * 2, tex.band_v(band, t0)), ((s + 1) / seg * 2, tex.band_v(band, t0)),
                  ((s + 1) / seg * 2, tex.band_v(band, t1)), (s / seg * 2, tex.band_v(band, t1))]
            mesh.face(q, material, uv, True)


def prop(kit, theme):
    W, H, _ = SIZES["prop"]
    m = core.Mesh()
    base = H * -0.5
    core.box(m, (0, base + 0.03, 0), (W, 0.06, W), "TrackDark")
    prof = [(base + 0.06, W * 0.4), (base + 0.3, W * 0.33), (base + 0.5, W * 0.26), (base + 0.75, W * 0.18),
            (base + 0.95, W * 0.1), (base + H, W * 0.04), (base + H + 0.01, 0.0)]
    seg = 16
    for k in range(len(prof) - 1):
        mat = "ConeWhite" if k in (1, 3) else "Cone"
        _lathe_y(m, [prof[k], prof[k + 1]], seg, mat)
    kit.part("prop", "cone", m, "sss")


def coin(kit, theme):
    S = SIZES["coin"][0]
    R = S * 0.45
    t = 0.15
    m = core.Mesh()
    seg = 28
    # upright disc, axis along z: rim, faces with a raised star emboss
    rim_prof = [(-t / 2, R * 0.86), (-t / 2, R), (t / 2, R), (t / 2, R * 0.86)]
    rings = []
    for z, r in rim_prof:
        rings.append([(r * math.cos(2 * math.pi * s / seg), r * math.sin(2 * math.pi * s / seg), z) for s in range(seg)])
    core.loft(m, rings[::-1], "Coin", closed=True)
    for zs in (-1, 1):
        face_r = R * 0.86
        inset = zs * t * 0.35
        c = m.vert((0, 0, inset))
        ring = [m.vert((face_r * math.cos(2 * math.pi * s / seg), face_r * math.sin(2 * math.pi * s / seg), zs * t / 2))
                for s in range(seg)]
        for s in range(seg):
            tri = [ring[s], ring[(s + 1) % seg], c]
            if zs < 0:
                tri = tri[::-1]
            pts = [m.verts[i] for i in tri]
            m.face(tri, "Coin", [(p[0] / S + 0.5, tex.band_v("gold", p[1] / S + 0.5)) for p in pts], False)
        # a five-pointed star standing proud of the face
        star = []
        for k in range(10):
            a = math.pi / 2 + 2 * math.pi * k / 10
            r = R * (0.55 if k % 2 == 0 else 0.24)
            star.append((r * math.cos(a), r * math.sin(a)))
        z0, z1 = inset + zs * 0.005, zs * (t / 2 + 0.02)
        top = [m.vert((x, y, z1)) for x, y in star]
        centre = m.vert((0, 0, z1))
        for k in range(10):
            tri = [top[k], top[(k + 1) % 10], centre]
            if zs < 0:
                tri = tri[::-1]
            m.face(tri, "Coin", [(0.5, tex.band_v("gold", 0.5))] * 3, False)
        del z0
    kit.part("coin", "disc", m, "ccc")


def arch(kit, kind, theme, banner_band="banner", glow=False):
    """Posts at both sides and a banner across the top (checkpoint, start, finish, slow-motion frame)."""
    W, H, D = SIZES[kind]
    post_w = 0.5 if not glow else 0.2
    for side, fit in ((-1, "lsc"), (1, "hsc")):
        m = core.Mesh()
        x = side * (W / 2 - post_w / 2)
        if glow:
            core.box(m, (x, 0, 0), (post_w, H, post_w), "TrackGlow")
        else:
            box_banded(m, (x - post_w / 2, -H / 2, -post_w / 2), (x + post_w / 2, H / 2, post_w / 2),
                       {"+x": "barrier", "-x": "barrier", "+z": "barrier", "-z": "barrier", "+y": "deck"}, "Track",
                       period=2.0)
            core.box(m, (x, -H / 2 + 0.1, 0), (post_w * 1.8, 0.2, post_w * 1.8), "TrackMetal")
        kit.part(kind, f"post_{'L' if side < 0 else 'R'}", m, fit)
    m = core.Mesh()
    bh = 1.0 if not glow else 0.2
    if glow:
        core.box(m, (0, H / 2 - bh / 2, 0), (W, bh, post_w), "TrackGlow")
        # a lower bar too: the frame reads as a gate of light
        kit.part(kind, "frame_top", m, "shc")
        return
    y0, y1 = H / 2 - bh, H / 2
    band = banner_band
    for z, flip in ((D / 2 * 0.3, 1), (-D / 2 * 0.3, -1)):
        pts = [(-W / 2, y0, z), (W / 2, y0, z), (W / 2, y1, z), (-W / 2, y1, z)]
        if flip < 0:
            pts = [(W / 2, y0, z), (-W / 2, y0, z), (-W / 2, y1, z), (W / 2, y1, z)]
        quad(m, pts, band, (0, W / 8), (1, 0), "TrackBanner")
    quad(m, [(-W / 2, y1, -D * 0.15), (-W / 2, y1, D * 0.15), (W / 2, y1, D * 0.15), (W / 2, y1, -D * 0.15)], "deck",
         (0, 1), (0, 0.1), "Track")
    quad(m, [(-W / 2, y0, D * 0.15), (-W / 2, y0, -D * 0.15), (W / 2, y0, -D * 0.15), (W / 2, y0, D * 0.15)], "deck",
         (0, 1), (0, 0.1), "Track")
    kit.part(kind, "banner", m, "shc")


def finish_banner(kit):
    """The finish gate's banner is chequered: the banner band's chequered edge, stretched across."""
    W, H, D = SIZES["finish"]
    m = core.Mesh()
    y0, y1 = H / 2 - 1.2, H / 2
    for z, flip in ((D * 0.15, 1), (-D * 0.15, -1)):
        pts = [(-W / 2, y0, z), (W / 2, y0, z), (W / 2, y1, z), (-W / 2, y1, z)]
        if flip < 0:
            pts = [(W / 2, y0, z), (-W / 2, y0, z), (-W / 2, y1, z), (W / 2, y1, z)]
        quad(m, pts, "banner", (0, W / 4), (0.0, 0.2), "TrackBanner")
    quad(m, [(-W / 2, y1, -D * 0.15), (-W / 2, y1, D * 0.15), (W / 2, y1, D * 0.15), (W / 2, y1, -D * 0.15)], "deck",
         (0, 1), (0, 0.1), "Track")
    kit.part("finish", "banner", m, "shc")


def scenery(kit, theme):
    W, H, L = SIZES["scenery"]
    m = core.Mesh()
    seg = 12
    if theme == "canyon":
        # a sandstone hoodoo: a wobbly column with strata, wider at the foot
        rng = np.random.default_rng(5)
        levels = 8
        rings = []
        wob = rng.random((levels + 1, seg)) * 0.12
        for k in range(levels + 1):
            y = -H / 2 + H * k / levels
            r = W / 2 * (1.0 - 0.25 * (k / levels) + 0.1 * math.sin(k * 1.7))
            rings.append([((r * (1 + wob[k, s])) * math.cos(2 * math.pi * s / seg), y,
                           (r * (1 + wob[k, s])) * math.sin(2 * math.pi * s / seg)) for s in range(seg)])
        ids = [[m.vert(p) for p in ring] for ring in rings]
        for k in range(levels):
            for s in range(seg):
                j = (s + 1) % seg
                q = [ids[k][j], ids[k][s], ids[k + 1][s], ids[k + 1][j]]
                uv = [((s + 1) / seg * 2, tex.band_v("rock", 1 - k / levels)), (s / seg * 2, tex.band_v("rock", 1 - k / levels)),
                      (s / seg * 2, tex.band_v("rock", 1 - (k + 1) / levels)),
                      ((s + 1) / seg * 2, tex.band_v("rock", 1 - (k + 1) / levels))]
                m.face(q, "Track", uv, True)
        c = m.vert((0, H / 2 + 0.2, 0))
        for s in range(seg):
            j = (s + 1) % seg
            m.face([ids[-1][j], ids[-1][s], c], "Track", [(0, tex.band_v("rock", 0.0))] * 3, True)
    else:
        # a skyway pylon: a tapered concrete column with a blue band and a light on top
        rings = [(-H / 2, W * 0.32), (H / 2 - 1.0, W * 0.22), (H / 2 - 1.0, W * 0.3), (H / 2, W * 0.3)]
        _lathe_y(m, rings[:2], seg, "Track", band="deck")
        _lathe_y(m, rings[1:], seg, "Track", band="barrier")
        core.box(m, (0, H / 2 + 0.15, 0), (0.4, 0.3, 0.4), "TrackGlow")
    kit.part("scenery", "column", m, "sss")


def sign(kit, theme):
    W, H, D = SIZES["sign"]
    m = core.Mesh()
    bh = 1.0
    quad(m, [(-W / 2, H - bh, D / 2 - 0.1), (W / 2, H - bh, D / 2 - 0.1), (W / 2, H, D / 2 - 0.1), (-W / 2, H, D / 2 - 0.1)],
         "chevron", (0, W / 8 * 2), (0.1, 0.9), "Track")
    quad(m, [(W / 2, H - bh, -D / 2 + 0.1), (-W / 2, H - bh, -D / 2 + 0.1), (-W / 2, H, -D / 2 + 0.1),
             (W / 2, H, -D / 2 + 0.1)], "barrier", (0, 1), (0, 1), "Track")
    for x in (-W * 0.35, W * 0.35):
        core.box(m, (x, (H - bh) / 2, 0), (0.08, H - bh, 0.08), "TrackMetal")
    kit.part("sign", "board", m, "ccc")


# ---- pieces from parameters: a road cross-section swept along a path ---------------------------

# The road's cross-section, left to right: (x, y offset, band, t0, t1) per strip of the surface.
def road_section(width, kerb=KERB_W):
    a = width / 2 - kerb
    return [(-width / 2, -a, "kerb", 0.0, 1.0), (-a, a, "asphalt", 0.0, 1.0), (a, width / 2, "kerb", 0.0, 1.0)]


def sweep(mesh, frames, section, material="Track", underside=None, thickness=0.0):
    """Sweeps a flat cross-section along a path of frames (origin, right, up), u in metres along it.

    A frame's `right` and `up` set the banking; the surface lies at each frame's origin (its
    drivable top), so a collider built from the same frames matches it exactly. With `thickness`,
    an underside in band `underside` closes the piece below.
    """
    dist = [0.0]
    for k in range(1, len(frames)):
        dist.append(dist[-1] + float(np.linalg.norm(np.array(frames[k][0]) - np.array(frames[k - 1][0]))))
    for x0, x1, band, t0, t1 in section:
        P = tex.PERIOD[band]
        for k in range(len(frames) - 1):
            (o0, r0, u0), (o1, r1, u1) = frames[k], frames[k + 1]
            pts = [tuple(np.array(o0) + np.array(r0) * x0), tuple(np.array(o1) + np.array(r1) * x0),
                   tuple(np.array(o1) + np.array(r1) * x1), tuple(np.array(o0) + np.array(r0) * x1)]
            quad(mesh, pts, band, (dist[k] / P, dist[k + 1] / P), (t0, t1), material)
    if underside and thickness > 0:
        x0, x1 = section[0][0], section[-1][1]
        for k in range(len(frames) - 1):
            (o0, r0, u0), (o1, r1, u1) = frames[k], frames[k + 1]
            d0, d1 = np.array(u0) * -thickness, np.array(u1) * -thickness
            pts = [tuple(np.array(o0) + np.array(r0) * x1 + d0), tuple(np.array(o1) + np.array(r1) * x1 + d1),
                   tuple(np.array(o1) + np.array(r1) * x0 + d1), tuple(np.array(o0) + np.array(r0) * x0 + d0)]
            quad(mesh, pts, underside, (dist[k] / 8, dist[k + 1] / 8), (0, 1), material)


def loop_frames(radius, segments, drift):
    """A vertical loop that starts flat at the origin heading +z and comes round to +z again,
    moved sideways by `drift` over the turn so the two ends pass beside each other."""
    frames = []
    for k in range(segments + 1):
        a = 2 * math.pi * k / segments
        origin = (drift * k / segments, radius - radius * math.cos(a), radius * math.sin(a))
        forward = np.array([drift / (2 * math.pi * radius), math.sin(a), math.cos(a)])
        up = np.array([0.0, math.cos(a), -math.sin(a)])
        right = np.cross(up, forward)  # +x on the flat start: the game's right
        right /= np.linalg.norm(right)
        frames.append((origin, tuple(right), tuple(up)))
    return frames


def banked_frames(radius, angle_deg, bank_deg, segments):
    """A curve turning right (towards +x) by `angle_deg` around a centre `radius` to the right,
    its road tilted into the turn by `bank_deg`."""
    frames = []
    bank = math.radians(bank_deg)
    for k in range(segments + 1):
        a = math.radians(angle_deg) * k / segments
        origin = (radius - radius * math.cos(a), 0.0, radius * math.sin(a))
        inward = np.array([math.cos(a), 0.0, -math.sin(a)])   # towards the centre: the game's right
        up = np.array([0.0, 1.0, 0.0]) * math.cos(bank) + inward * math.sin(bank)
        right = inward * math.cos(bank) - np.array([0.0, 1.0, 0.0]) * math.sin(bank)
        frames.append((origin, tuple(right), tuple(up)))
    return frames


def lip_frames(height, length, segments):
    """A launch ramp whose surface curves up from flat at z = 0 to `height` at z = `length`:
    y = height × (z / length)², so it leaves at atan(2 × height / length) from the level."""
    frames = []
    for k in range(segments + 1):
        z = length * k / segments
        y = height * (z / length) ** 2
        slope = 2 * height * z / length ** 2
        n = math.hypot(1.0, slope)
        frames.append(((0.0, y, z), (1.0, 0.0, 0.0), (0.0, 1 / n, -slope / n)))
    return frames


def sides_down(mesh, frames, half_width, band, floor=0.0):
    """Walls from the edges of a swept surface straight down to `floor` (a ramp's flanks)."""
    for k in range(len(frames) - 1):
        (o0, r0, _), (o1, r1, _) = frames[k], frames[k + 1]
        for sx in (-1, 1):
            a = np.array(o0) + np.array(r0) * sx * half_width
            b = np.array(o1) + np.array(r1) * sx * half_width
            pts = [tuple(a), (a[0], floor, a[2]), (b[0], floor, b[2]), tuple(b)]
            if sx < 0:
                pts = pts[::-1]
            quad(mesh, [pts[1], pts[2], pts[3], pts[0]], band, (a[2] / 8, b[2] / 8), (1, 0), "Track")
    (o, r, _) = frames[-1]
    pts = [(-half_width, floor, o[2]), (half_width, floor, o[2]), (half_width, o[1], o[2]), (-half_width, o[1], o[2])]
    quad(mesh, pts, band, (-half_width / 8, half_width / 8), (1, 0), "Track")


def parametric(kit, theme):
    """Pieces built from parameters by sweeping the road's section (examples of the method: a loop,
    a banked curve, a boost pad). Each node's extras name its parameters, for the collider."""
    width = 10.0
    loop = core.Mesh()
    sweep(loop, loop_frames(12.0, 40, width + 2), road_section(width)[1:2], underside="deck", thickness=0.4)
    kit.part("loop", "deck", loop, "ccc")
    for side in (0, 2):
        k = core.Mesh()
        sweep(k, loop_frames(12.0, 40, width + 2), road_section(width)[side:side + 1])
        kit.part("loop", "kerb_L" if side == 0 else "kerb_R", k, "ccc")
    curve = core.Mesh()
    sweep(curve, banked_frames(30.0, 90.0, 15.0, 18), road_section(width), underside="rock" if theme == "canyon"
          else "barrier", thickness=1.0)
    kit.part("bankedCurve", "deck", curve, "ccc")
    mega = core.Mesh()
    frames = lip_frames(12.0, 40.0, 24)
    sweep(mega, frames, [(-6.0, -5.5, "kerb", 0, 1), (-5.5, 5.5, "chevron", 0, 1), (5.5, 6.0, "kerb", 0, 1)])
    kit.part("megaRamp", "surface", mega, "ccc")
    flanks = core.Mesh()
    sides_down(flanks, frames, 6.0, "rock" if theme == "canyon" else "deck")
    kit.part("megaRamp", "flanks", flanks, "ccc")
    pad = core.Mesh()
    quad(pad, [(-2, 0.01, -3), (-2, 0.01, 3), (2, 0.01, 3), (2, 0.01, -3)], "chevron", (-3 / 8, 3 / 8), (0.2, 0.8),
         "TrackGlow")
    kit.part("boostPad", "arrows", pad, "sss")


PARAMETERS = {
    "loop": {"radius": 12.0, "width": 10.0, "drift": 12.0, "entry": [0, 0, 0]},
    "bankedCurve": {"radius": 30.0, "angle": 90.0, "bank": 15.0, "width": 10.0},
    "boostPad": {"size": [4.0, 0.02, 6.0]},
    "megaRamp": {"height": 12.0, "length": 40.0, "width": 12.0, "profile": "y = height * (z / length)^2"},
}


def build(theme, out_dir):
    core.reset_scene()
    colour, normal = tex.track_atlas(theme, seed=101 if theme == "canyon" else 202)
    img = core.image(f"track_{theme}", colour)
    nimg = core.image(f"track_{theme}_normal", normal, data=True)
    mats = core.Materials()
    accent = (0.1, 0.85, 1.0) if theme == "sky" else (0.2, 0.9, 1.0)
    m = {
        "Track": mats.get("Track", roughness=0.85, texture=img, normal=nimg, normal_strength=0.8),
        "TrackMetal": mats.get("TrackMetal", color=(0.7, 0.72, 0.75), metallic=1.0, roughness=0.35),
        "TrackDark": mats.get("TrackDark", color=(0.08, 0.08, 0.09), roughness=0.7),
        "TrackBanner": mats.get("TrackBanner", roughness=0.5, texture=img, emission=(0.2, 0.2, 0.2), strength=0.3,
                                backface_culling=False),
        "TrackGlow": mats.get("TrackGlow", color=accent, roughness=0.3, emission=accent, strength=3.0),
        "Coin": mats.get("Coin", metallic=1.0, roughness=0.25, texture=img, normal=nimg, backface_culling=False),
        "Cone": mats.get("Cone", color=(1.0, 0.42, 0.05), roughness=0.5),
        "ConeWhite": mats.get("ConeWhite", color=(0.95, 0.95, 0.95), roughness=0.5),
    }
    kit = Kit(theme)
    road(kit, theme)
    platform(kit, theme)
    ramp(kit, theme)
    wall(kit, theme)
    hurdle(kit, theme)
    bumper(kit, theme)
    prop(kit, theme)
    coin(kit, theme)
    arch(kit, "checkpoint", theme)
    arch(kit, "slowMo", theme, glow=True)
    arch(kit, "start", theme)
    arch(kit, "finish", theme)
    # the finish banner replaces the plain one
    kit.parts = [p for p in kit.parts if not (p[0] == "finish" and p[1] == "banner")]
    finish_banner(kit)
    scenery(kit, theme)
    sign(kit, theme)
    parametric(kit, theme)
    roots = {}
    tris = {}
    for kind, name, mesh, position, fit, tile in kit.parts:
        if kind not in roots:
            extras = {"kind": kind, "theme": theme}
            if kind in SIZES:
                extras["size"] = list(SIZES[kind])
            if kind in PARAMETERS:
                extras["parameters"] = PARAMETERS[kind]
            roots[kind] = core.empty(kind, extras=extras)
        extras = {"fit": fit}
        if tile:
            extras["tile"] = tile
        core.to_object(f"{kind}.{name}", mesh, m, parent=roots[kind], position=position, extras=extras, auto_smooth=30)
        tris[kind] = tris.get(kind, 0) + mesh.triangles()
    path = f"{out_dir}/track/{theme}.glb"
    core.export_glb(path, tangents=True)
    return path, tris
