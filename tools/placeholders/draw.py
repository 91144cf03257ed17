#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""Draws the cross-promotion's pictures: the packaged ones the strip and the banner show until their
downloads arrive (assets/promo/, stand-ins for the maker's other games) and the ones the promo test
server hands out (tests/promo/served/).

Each picture is a small SVG drawn here and rasterised by rsvg-convert (Debian: librsvg2-bin).
Run from anywhere:  tools/placeholders/draw.py
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

FONT = "DejaVu Sans"


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">{body}</svg>')


def render(path, width, height, body):
    target = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg(width, height, body))
        source = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", target, source], check=True)
    finally:
        os.unlink(source)
    print(path)


# A chunky toy car seen from the side, in a 100x100 box, as one path (wheels cut out when `holes`).
def car(fill, holes=True, extra=""):
    body = ('M8 62 Q8 50 20 48 L32 46 Q40 30 56 29 L66 29 Q78 30 84 46 L90 48 Q96 50 96 60 '
            'L96 66 Q96 70 92 70 L12 70 Q8 70 8 66 Z')
    wheels = (f'<circle cx="28" cy="70" r="11" fill="{fill}"/><circle cx="76" cy="70" r="11" fill="{fill}"/>')
    hubs = '' if not holes else ('<circle cx="28" cy="70" r="4.5" fill="black"/>'
                                 '<circle cx="76" cy="70" r="4.5" fill="black"/>')
    window = '<path d="M40 46 Q45 35 56 35 L64 35 Q73 36 77 46 Z" fill="black"/>' if holes else ''
    return (f'<g {extra}><path d="{body}" fill="{fill}"/>{wheels}</g>', hubs + window)


# The strip's pictures of other games: a coloured tile, a pictogram and a caption.
GAMES = [
    ("MOTO JUMP", "#ff7a1a", "#c2410c"),
    ("TRUCK HILL", "#22b573", "#13804f"),
    ("KART RUSH", "#a855f7", "#6b21a8"),
    ("SKY PLANES", "#0ea5e9", "#0369a1"),
    ("DRIFT CITY", "#f43f5e", "#9f1239"),
]


def tile(caption, top, bottom, mark):
    shape, cut = car("white")
    return (f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect x="0" y="0" width="256" height="256" rx="44" fill="url(#g)"/>'
            f'<g transform="translate(48,30) scale(1.6)">{shape}{cut.replace("black", bottom)}</g>'
            f'<text x="128" y="214" font-family="{FONT}" font-weight="bold" font-size="30" fill="white" '
            f'text-anchor="middle">{caption}</text>{mark}')


def promo_pictures():
    # Packaged: what the strip and the banner show until (or unless) their pictures download.
    for i, (caption, top, bottom) in enumerate(GAMES):
        render(f"assets/promo/game_{i + 1}.png", 256, 256, tile(caption, top, bottom, ""))
    render("assets/promo/banner.png", 960, 540, banner("MORE GAMES", "From the makers of Skyway Stunts",
                                                      "#1d4ed8", "#60a5fa", ""))

    # Served by the promo test server: the same games, marked as fetched from it.
    ribbon = ('<path d="M150 0 L256 0 L256 106 Z" fill="#ffd23f"/>'
              f'<text x="222" y="46" font-family="{FONT}" font-weight="bold" font-size="22" fill="#1f2937" '
              'text-anchor="middle" transform="rotate(45 222 46)">NEW</text>')
    for i, (caption, top, bottom) in enumerate(GAMES):
        render(f"tests/promo/served/icon_{i + 1}.png", 256, 256, tile(caption, bottom, top, ribbon))
    render("tests/promo/served/banner_1.png", 960, 540,
           banner("MOTO JUMP", "Fly over 60 canyons - free on the store", "#c2410c", "#ff9a3c", "1"))
    render("tests/promo/served/banner_2.png", 960, 540,
           banner("TRUCK HILL", "Climb, haul, jump - free on the store", "#13804f", "#4ade80", "2"))


def banner(title, line, dark, light, number):
    shape, cut = car("white")
    mark = (f'<text x="912" y="512" font-family="{FONT}" font-size="28" fill="white" opacity="0.6" '
            f'text-anchor="end">{number}</text>' if number else '')
    return (f'<defs><linearGradient id="b" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="1" stop-color="{dark}"/></linearGradient></defs>'
            f'<rect width="960" height="540" fill="url(#b)"/>'
            f'<path d="M0 540 L0 420 L420 300 L520 540 Z" fill="#1f2937" opacity="0.55"/>'
            f'<g transform="translate(560,190) rotate(-10) scale(3.4)">{shape}{cut.replace("black", dark)}</g>'
            f'<text x="60" y="130" font-family="{FONT}" font-weight="bold" font-size="84" fill="white">{title}</text>'
            f'<text x="62" y="190" font-family="{FONT}" font-size="34" fill="white" opacity="0.92">{line}</text>'
            f'{mark}')


def main():
    if subprocess.run(["which", "rsvg-convert"], capture_output=True).returncode != 0:
        sys.exit("rsvg-convert is missing: apt-get install librsvg2-bin")
    promo_pictures()


if __name__ == "__main__":
    main()
