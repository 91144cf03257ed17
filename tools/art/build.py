# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""Builds every model of assets/models from parameters and exports one .glb per model.

    blender -b --factory-startup --python-exit-code 1 --python tools/art/build.py -- --out assets/models [--only NAME ...]
        [--no-validate] [--list]

NAME is a model's path under the output folder without ".glb" (e.g. vehicles/vehicle03,
track/canyon) or a group: vehicles, rims, drivers, track, worlds. Each export is checked by the
Khronos validator (tools/art/node_modules/.bin/gltf-transform validate) and the run fails on any
error. The vehicle and rim lists are read from assets/vehicles/vehicles.json.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import budgets  # noqa: E402
from skyart import drivers, tex, track, vehicles, wheels, worlds  # noqa: E402

VALIDATOR = os.path.join(HERE, "node_modules", ".bin", "gltf-transform")


def arguments():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    parser = argparse.ArgumentParser(prog="build.py", description="Builds the game's models.")
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "models"))
    parser.add_argument("--only", nargs="*", default=None)
    parser.add_argument("--no-validate", action="store_true")
    parser.add_argument("--list", action="store_true", help="prints the models and stops")
    return parser.parse_args(argv)


def catalogue():
    with open(os.path.join(ROOT, "assets", "vehicles", "vehicles.json")) as f:
        return json.load(f)


def jobs(cat):
    """(name, group, builder) for every model; a builder takes the output folder."""
    shared = {"detail": tex.detail_sheet(), "tread": tex.tread_normal()}
    out = []
    for i, v in enumerate(cat["vehicles"]):
        for lod in (0, 1):
            out.append((f"vehicles/vehicle{i:02d}{'_lod1' if lod else ''}", "vehicles",
                        lambda d, i=i, v=v, lod=lod: vehicles.build(i, v, d, lod, shared)))
    for i, r in enumerate(cat["rims"]):
        for lod in (0, 1):
            out.append((f"rims/rim{i}{'_lod1' if lod else ''}", "rims",
                        lambda d, i=i, r=r, lod=lod: wheels.build_rim(i, r, d, lod)))
    for i in range(drivers.FIGURES):
        for pose in ("seated", "standing"):
            out.append((f"drivers/driver{i}{'' if pose == 'seated' else '_standing'}", "drivers",
                        lambda d, i=i, pose=pose: drivers.build(i, pose, d)))
    for theme in track.THEMES:
        out.append((f"track/{theme}", "track", lambda d, t=theme: track.build(t, d)))
    for name in worlds.WORLDS:
        out.append((f"worlds/{name}", "worlds", lambda d, n=name: worlds.build(n, d)))
    return out


def validate(path):
    """The validator's verdict on one file: (ok, first lines of its report)."""
    try:
        run = subprocess.run([VALIDATOR, "validate", path], capture_output=True, text=True, timeout=120)
    except FileNotFoundError:
        return False, f"the validator is missing: run tools/art/install-deps ({VALIDATOR})"
    report = (run.stdout + run.stderr).strip().splitlines()
    return run.returncode == 0, "\n".join(report[-12:])


def main():
    args = arguments()
    cat = catalogue()
    todo = jobs(cat)
    if args.only:
        todo = [j for j in todo if j[0] in args.only or j[1] in args.only]
        if not todo:
            print(f"build.py: nothing is called {' '.join(args.only)}", file=sys.stderr)
            sys.exit(2)
    if args.list:
        for name, group, _ in todo:
            print(name)
        return
    out_dir = os.path.abspath(args.out)
    written = []
    started = time.time()
    for name, group, builder in todo:
        t0 = time.time()
        path, triangles = builder(out_dir)
        written.append(path)
        total = sum(triangles.values())
        print(f"art: {name}.glb  {total} triangles  {os.path.getsize(path) / 1024:.0f} KiB  "
              f"{time.time() - t0:.1f} s", flush=True)
    print(f"art: {len(written)} models in {time.time() - started:.0f} s", flush=True)
    over = budgets.check(out_dir)
    for p in over:
        print(f"art: over budget: {p}", file=sys.stderr)
    if over:
        sys.exit(1)
    if args.no_validate:
        return
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for path, (ok, report) in zip(written, pool.map(validate, written)):
            if not ok:
                failed.append(path)
                print(f"art: {os.path.relpath(path, out_dir)} is not valid glTF:\n{report}", file=sys.stderr)
    if failed:
        print(f"art: {len(failed)} of {len(written)} exports failed validation", file=sys.stderr)
        sys.exit(1)
    print(f"art: all {len(written)} exports valid", flush=True)


if __name__ == "__main__":
    try:
        main()
    except SystemExit as e:
        # Blender keeps running after the script unless told to stop: pass the exit code on.
        sys.stdout.flush()
        os._exit(e.code if isinstance(e.code, int) else 1)
    except Exception:
        import traceback
        traceback.print_exc()
        sys.stdout.flush()
        os._exit(1)
    sys.stdout.flush()
    os._exit(0)
