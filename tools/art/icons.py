#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""Draws the game's icons as SVG and rasterises them with rsvg-convert (art tools only).

    python3 tools/art/icons.py [--out assets/icons]

  ui/NAME.svg, ui/NAME-64.png, ui/NAME-128.png   interface icons: white shapes on transparent (the
                                                  game tints them), the coin in its own gold
  app/skyway-stunts.svg, app/skyway-stunts-N.png  the app icon, N = 48, 64, 128, 256, 512
  notifications/icon_0.png, icon_1.png, alarm.png notification icons, 96×96, white on transparent
"""

import argparse
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

W = "#ffffff"


def svg(body, size=128, view=128):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {view} {view}">\n{body}\n</svg>\n')


def star_points(cx, cy, r_out, r_in, n=5, start=-90):
    pts = []
    for k in range(2 * n):
        a = math.radians(start + 180 * k / n)
        r = r_out if k % 2 == 0 else r_in
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return " ".join(pts)


def gear_path(cx, cy, r_out, r_in, teeth, hole):
    d = []
    for k in range(teeth):
        a0 = 2 * math.pi * k / teeth
        w = math.pi / teeth * 0.55
        for a, r in ((a0 - w * 1.2, r_in), (a0 - w * 0.7, r_out), (a0 + w * 0.7, r_out), (a0 + w * 1.2, r_in)):
            d.append(f"{'M' if not d else 'L'}{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    d.append("Z")
    # the hole, drawn the other way round so it cuts out
    d.append(f"M{cx + hole},{cy} A{hole},{hole} 0 1,0 {cx - hole},{cy} A{hole},{hole} 0 1,0 {cx + hole},{cy} Z")
    return " ".join(d)


# Each interface icon on a 128 grid; strokes are round and 12 wide so they read at 48 px.
def stroke(width=12):
    return f'fill="none" stroke="{W}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"'


S = stroke()
UI = {
    "coin": (
        '<circle cx="64" cy="64" r="56" fill="#b8860b"/>'
        '<circle cx="64" cy="64" r="50" fill="#ffc93c"/>'
        '<circle cx="64" cy="64" r="38" fill="none" stroke="#e0a31a" stroke-width="5"/>'
        f'<polygon points="{star_points(64, 66, 28, 12)}" fill="#fff3c4"/>'),
    "steer_left": f'<path d="M84 18 L36 64 L84 110 Z" fill="{W}"/>',
    "steer_right": f'<path d="M44 18 L92 64 L44 110 Z" fill="{W}"/>',
    "gas": (f'<rect x="34" y="10" width="60" height="108" rx="14" fill="{W}"/>'
            '<g fill="none" stroke="#000" stroke-opacity="0.35" stroke-width="7" stroke-linecap="round">'
            '<path d="M48 34 H80 M48 54 H80 M48 74 H80 M48 94 H80"/></g>'),
    "brake": (f'<rect x="14" y="38" width="100" height="62" rx="14" fill="{W}"/>'
              '<g fill="none" stroke="#000" stroke-opacity="0.35" stroke-width="7" stroke-linecap="round">'
              '<path d="M34 54 V84 M54 54 V84 M74 54 V84 M94 54 V84"/></g>'),
    "nitro": (f'<path d="M64 8 C78 34 100 48 100 78 C100 102 84 120 64 120 C44 120 28 102 28 78 '
              f'C28 60 38 48 46 38 C48 54 54 62 60 64 C56 44 58 24 64 8 Z" fill="{W}"/>'
              '<path d="M64 66 C72 78 80 84 80 96 C80 106 72 112 64 112 C56 112 48 106 48 96 C48 86 56 80 64 66 Z" '
              'fill="#000" fill-opacity="0.3"/>'),
    "pause": f'<rect x="30" y="22" width="24" height="84" rx="6" fill="{W}"/><rect x="74" y="22" width="24" height="84" rx="6" fill="{W}"/>',
    "reset": (f'<path d="M100 64 A36 36 0 1 1 89.5 38.5" {S}/>'
              f'<path d="M104 14 L104 46 L72 46 Z" fill="{W}" stroke="{W}" stroke-width="6" stroke-linejoin="round"/>'),
    "store": (f'<path d="M22 44 H106 L98 112 H30 Z" fill="{W}" stroke="{W}" stroke-width="8" stroke-linejoin="round"/>'
              f'<path d="M44 50 V36 A20 20 0 0 1 84 36 V50" {S}/>'),
    "settings": f'<path fill-rule="evenodd" d="{gear_path(64, 64, 56, 42, 8, 17)}" fill="{W}"/>',
    "achievements": (f'<path d="M36 14 H92 V50 A28 28 0 0 1 36 50 Z" fill="{W}"/>'
                     f'<path d="M36 24 H18 V34 A20 20 0 0 0 38 56 M92 24 H110 V34 A20 20 0 0 1 90 56" {stroke(9)}/>'
                     f'<rect x="56" y="76" width="16" height="20" fill="{W}"/>'
                     f'<rect x="36" y="96" width="56" height="18" rx="4" fill="{W}"/>'),
    "play": f'<path d="M38 16 L106 64 L38 112 Z" fill="{W}" stroke="{W}" stroke-width="8" stroke-linejoin="round"/>',
    "garage": (f'<path d="M92 14 A26 26 0 0 0 66 48 L18 96 A12 12 0 0 0 34 112 L82 64 A26 26 0 0 0 116 38 '
               f'L98 50 L84 46 L80 32 Z" fill="{W}" stroke="{W}" stroke-width="4" stroke-linejoin="round"/>'),
    "home": (f'<path d="M64 14 L116 58 H102 V112 H76 V80 H52 V112 H26 V58 H12 Z" fill="{W}" stroke="{W}" '
             f'stroke-width="6" stroke-linejoin="round"/>'),
    "back": f'<path d="M80 20 L36 64 L80 108" {stroke(16)}/>',
    "timer": (f'<circle cx="64" cy="72" r="44" {S}/><path d="M64 72 L64 46" {S}/>'
              f'<rect x="52" y="6" width="24" height="14" rx="4" fill="{W}"/>'),
    "flag": (f'<path d="M26 116 V14" {S}/>'
             f'<path d="M32 16 H108 L92 42 L108 68 H32 Z" fill="{W}"/>'),
    "lock": (f'<rect x="24" y="56" width="80" height="60" rx="10" fill="{W}"/>'
             f'<path d="M40 56 V40 A24 24 0 0 1 88 40 V56" {S}/>'),
    "star": f'<polygon points="{star_points(64, 68, 58, 24)}" fill="{W}" stroke="{W}" stroke-width="6" stroke-linejoin="round"/>',
    "sound_on": (f'<path d="M16 48 H38 L66 22 V106 L38 80 H16 Z" fill="{W}" stroke="{W}" stroke-width="4" stroke-linejoin="round"/>'
                 f'<path d="M82 44 A28 28 0 0 1 82 84 M94 30 A46 46 0 0 1 94 98" {stroke(9)}/>'),
    "sound_off": (f'<path d="M16 48 H38 L66 22 V106 L38 80 H16 Z" fill="{W}" stroke="{W}" stroke-width="4" stroke-linejoin="round"/>'
                  f'<path d="M82 46 L112 82 M112 46 L82 82" {stroke(10)}/>'),
    "speed": (f'<path d="M18 92 A48 48 0 1 1 110 92" {S}/>'
              f'<path d="M64 84 L92 50" {stroke(10)}/><circle cx="64" cy="84" r="10" fill="{W}"/>'),
}


def car_silhouette(scale=1.0, dx=0.0, dy=0.0, fill=W):
    """A side view of a chunky car on a 128 grid (wheels as holes if the fill is drawn on a plate)."""
    body = ("M10 78 C10 66 18 62 30 60 L44 42 C48 37 54 34 62 34 H84 C92 34 97 38 101 44 L110 58 "
            "C118 60 120 66 120 74 V82 C120 86 117 88 113 88 H10 Z")
    return (f'<g transform="translate({dx} {dy}) scale({scale})">'
            f'<path d="{body}" fill="{fill}"/>'
            f'<circle cx="36" cy="90" r="16" fill="{fill}"/><circle cx="96" cy="90" r="16" fill="{fill}"/>'
            f'</g>')


def app_icon():
    """Rounded square: sky gradient, canyon silhouette, a red car leaping off a ramp with a gold trail."""
    return svg(
        '<defs>'
        '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#1e6fe0"/><stop offset="0.65" stop-color="#7fc4ff"/>'
        '<stop offset="1" stop-color="#ffd9a0"/></linearGradient>'
        '<linearGradient id="rock" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#e08a4a"/><stop offset="1" stop-color="#a5502a"/></linearGradient>'
        '<linearGradient id="paint" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#ff5a3c"/><stop offset="1" stop-color="#c01d12"/></linearGradient>'
        '<clipPath id="r"><rect width="512" height="512" rx="112"/></clipPath>'
        '</defs>'
        '<g clip-path="url(#r)">'
        '<rect width="512" height="512" fill="url(#sky)"/>'
        '<circle cx="400" cy="110" r="46" fill="#fff6d8" opacity="0.9"/>'
        '<path d="M0 360 L40 300 H110 L130 330 L190 250 H260 L280 290 L340 280 L360 330 H420 L450 290 H512 V512 H0 Z" '
        'fill="url(#rock)"/>'
        '<path d="M0 400 L512 380 V512 H0 Z" fill="#8f3f1e" opacity="0.6"/>'
        # the skyway deck and its ramp
        '<path d="M-10 470 L200 430 L200 452 L-10 498 Z" fill="#3a3d44"/>'
        '<path d="M200 430 L292 372 L300 392 L200 452 Z" fill="#ffc81e"/>'
        '<path d="M214 440 L232 428 L240 440 L222 452 Z M248 418 L266 406 L274 418 L256 430 Z" fill="#1a1a1a"/>'
        '<path d="M-10 476 L200 436" stroke="#fff" stroke-width="6" stroke-dasharray="30 24"/>'
        # gold trail of coins
        '<circle cx="410" cy="226" r="16" fill="#ffc93c" stroke="#b8860b" stroke-width="5"/>'
        '<circle cx="448" cy="214" r="16" fill="#ffc93c" stroke="#b8860b" stroke-width="5"/>'
        '<circle cx="486" cy="210" r="16" fill="#ffc93c" stroke="#b8860b" stroke-width="5"/>'
        # the car, tilted nose-up in the air
        '<g transform="translate(150 140) rotate(-14 120 110) scale(1.9)">'
        '<path d="M10 78 C10 66 18 62 30 60 L44 42 C48 37 54 34 62 34 H84 C92 34 97 38 101 44 L110 58 '
        'C118 60 120 66 120 74 V82 C120 86 117 88 113 88 H10 Z" fill="url(#paint)" stroke="#5a0d08" stroke-width="3"/>'
        '<path d="M50 44 H66 V58 H40 Z M72 44 H86 C90 44 92 46 94 49 L100 58 H72 Z" fill="#1b2a3e"/>'
        '<rect x="112" y="64" width="8" height="7" rx="2" fill="#fff7d0"/>'
        '<rect x="8" y="66" width="8" height="7" rx="2" fill="#ff2a1a"/>'
        '<circle cx="36" cy="88" r="15" fill="#17171a"/><circle cx="36" cy="88" r="7" fill="#c8cdd6"/>'
        '<circle cx="96" cy="88" r="15" fill="#17171a"/><circle cx="96" cy="88" r="7" fill="#c8cdd6"/>'
        '</g>'
        # speed lines
        '<path d="M60 180 H150 M80 214 H160 M50 248 H140" stroke="#ffffff" stroke-opacity="0.8" stroke-width="10" '
        'stroke-linecap="round"/>'
        '</g>', size=512, view=512)


NOTIFICATIONS = {
    # a car leaping: the game's own sign
    "icon_0": car_silhouette(0.62, 8, 10) +
              f'<path d="M8 86 H30 M14 74 H32" stroke="{W}" stroke-width="6" stroke-linecap="round"/>',
    # a gift box: a reward is waiting
    "icon_1": (f'<rect x="14" y="40" width="68" height="16" rx="3" fill="{W}"/>'
               f'<rect x="20" y="58" width="56" height="30" rx="3" fill="{W}"/>'
               f'<path d="M48 40 C40 26 24 24 26 34 C28 40 40 40 48 40 C56 40 68 40 70 34 C72 24 56 26 48 40 Z" '
               f'fill="none" stroke="{W}" stroke-width="6" stroke-linejoin="round"/>'),
    # an alarm clock: a timed reward is ready
    "alarm": (f'<circle cx="48" cy="52" r="30" fill="none" stroke="{W}" stroke-width="9"/>'
              f'<path d="M48 36 V52 L60 60" fill="none" stroke="{W}" stroke-width="7" stroke-linecap="round" '
              f'stroke-linejoin="round"/>'
              f'<path d="M14 26 A14 14 0 0 1 34 12 M82 26 A14 14 0 0 0 62 12" fill="none" stroke="{W}" stroke-width="8" '
              f'stroke-linecap="round"/>'
              f'<path d="M28 80 L22 88 M68 80 L74 88" stroke="{W}" stroke-width="7" stroke-linecap="round"/>'),
}


def rasterise(svg_path, png_path, size):
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-f", "png", "-o", png_path, svg_path],
                   check=True)


def main():
    p = argparse.ArgumentParser(prog="icons.py")
    p.add_argument("--out", default=os.path.join(ROOT, "assets", "icons"))
    a = p.parse_args()
    out = os.path.abspath(a.out)
    written = 0
    for sub in ("ui", "app", "notifications"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    for name, body in UI.items():
        path = os.path.join(out, "ui", f"{name}.svg")
        with open(path, "w") as f:
            f.write(svg(body))
        for size in (64, 128):
            rasterise(path, os.path.join(out, "ui", f"{name}-{size}.png"), size)
            written += 1
    app = os.path.join(out, "app", "skyway-stunts.svg")
    with open(app, "w") as f:
        f.write(app_icon())
    for size in (48, 64, 128, 256, 512):
        rasterise(app, os.path.join(out, "app", f"skyway-stunts-{size}.png"), size)
        written += 1
    for name, body in NOTIFICATIONS.items():
        path = os.path.join(out, "notifications", f"{name}.svg")
        with open(path, "w") as f:
            f.write(svg(body, size=96, view=96))
        rasterise(path, os.path.join(out, "notifications", f"{name}.png"), 96)
        written += 1
    print(f"icons: {len(UI)} interface icons, the app icon and {len(NOTIFICATIONS)} notification icons "
          f"({written} pictures) in {out}")


if __name__ == "__main__":
    try:
        main()
    except (OSError, subprocess.CalledProcessError) as e:
        print(f"icons: {e}", file=sys.stderr)
        sys.exit(1)
