#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""A screenshot of a level's vehicle in the air at the top of its highest jump.

The level is driven twice on the same fixed frame time: once headless by the autopilot with
--trace-vehicle (the vehicle's place every frame), to find the frame in which it stands highest
above the road it took off from; then again with the renderer, stopping at that frame, for the
picture. Both runs start from a data folder whose consent question was answered.

    tools/screenshots/mid_jump.py --mode 0 --level 0 --vehicle 3 --out docs/screenshots/game/sky_jump.png
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile


def answered_folder(game, folder):
    script = os.path.join(folder, "consent.script")
    with open(script, "w") as f:
        f.write("@5 click Consent/Panel/Dialog/Allow\n")
    subprocess.run([game, "--headless", "--data-dir", folder, "--script", script, "--frames", "30"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def highest_frame(trace, after):
    """The frame where the vehicle is highest above the last height it drove at on the road (the
    height it held, within 5 cm, for the half second before it left), and that height."""
    rows = []
    with open(trace) as f:
        next(f)
        for line in f:
            frame, _time, _x, y, _z, _speed = line.split()
            rows.append((int(frame), float(y)))
    best, best_rise = None, 0.0
    ground = None
    steady = 0
    for i, (frame, y) in enumerate(rows):
        if i > 0 and abs(y - rows[i - 1][1]) < 0.002:
            steady += 1
        else:
            steady = 0
        if steady >= 30:
            ground = y  # level road under the wheels for the last half second
        if ground is not None and frame > after and y - ground > best_rise:
            best, best_rise = frame, y - ground
    return best, best_rise


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", default="build/skyway")
    p.add_argument("--mode", type=int, required=True)
    p.add_argument("--level", type=int, required=True)
    p.add_argument("--vehicle", type=int, default=0)
    p.add_argument("--window", default="1280x720")
    p.add_argument("--share", type=float, default=1.0,
                   help="take the frame this share of the way from the take-off to the top (1: the top)")
    p.add_argument("--out", required=True)
    a = p.parse_args()

    work = tempfile.mkdtemp(prefix="skyway-jump-")
    try:
        clean = os.path.join(work, "clean")
        os.mkdir(clean)
        answered_folder(a.game, clean)
        level = ["--mode", str(a.mode), "--level", str(a.level), "--vehicle", str(a.vehicle)]
        trace = os.path.join(work, "trace.txt")
        drive = os.path.join(work, "drive")
        shutil.copytree(clean, drive)
        subprocess.run([a.game, "--headless", "--data-dir", drive, "--fixed-dt", "0.016667", "--autopilot",
                        "--trace-vehicle", trace] + level, check=True, stdout=subprocess.DEVNULL)
        top, rise = highest_frame(trace, 0)
        if top is None:
            sys.exit("no jump in this run")
        frame = top
        if a.share < 1.0:
            rows = [l.split() for l in open(trace).read().splitlines()[1:]]
            ys = {int(r[0]): float(r[3]) for r in rows}
            start = top
            while start - 1 in ys and ys[start - 1] < ys[start] + 1e-4:
                start -= 1  # back to where the climb began
            frame = int(round(start + a.share * (top - start)))
        print(f"highest {rise:.2f} m over the road at frame {top}; taking frame {frame}")
        shot = os.path.join(work, "shot")
        shutil.copytree(clean, shot)
        # The same run, drawn: the autopilot drives as it did (the frame time is the same). Its own
        # trace shows where the vehicle really was in the frame taken.
        drawn = os.path.join(work, "drawn.txt")
        env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        subprocess.run([a.game, "--data-dir", shot, "--fixed-dt", "0.016667", "--autopilot", "--window", a.window,
                        "--frames", str(frame), "--screenshot", a.out, "--trace-vehicle", drawn] + level,
                       check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        if not os.path.exists(a.out):
            sys.exit("no screenshot was saved")
        wanted = {int(r[0]): float(r[3]) for r in (l.split() for l in open(trace).read().splitlines()[1:])}
        last = open(drawn).read().splitlines()[-1].split()
        print(f"the frame taken: {last[0]}, vehicle at height {float(last[3]):.2f} (the headless run: "
              f"{wanted.get(int(last[0]), float('nan')):.2f})")
        if abs(float(last[3]) - wanted.get(int(last[0]), 1e9)) > 0.25:
            sys.exit("the drawn run went another way than the headless one: the picture is not the jump")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
