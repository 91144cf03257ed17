#!/usr/bin/env python3
"""Writes levels 3 to 15 of both modes into assets/levels/ and the level list.

Each course is laid out like a turtle walk: straights, bends made of short rotated road pieces,
and jumps (a ramp, its slow-motion zone, a gap, a landing). The racing line (the AI path) is laid
down with the pieces, so coins, checkpoints, lanes past obstacles and the paced run-up of every
jump follow it. The output is the shipped content; run again after changing a course:

    python3 tools/levelgen/generate_levels.py --verify build/skyway && build/skyway levels check
"""
import argparse
import concurrent.futures
import json
import math
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "..", "assets", "levels")


def r1(v):
    return round(v, 2)


class Course:
    def __init__(self, mode, width, walls, palette):
        self.mode = mode
        self.width = width
        self.walls = walls
        self.palette = palette
        self.x, self.z, self.heading = 0.0, -15.0, 0.0  # heading: degrees, 0 = +Z
        self.pieces = []
        self.path = [[0, 0.5, -6]]
        self.straights = []  # (start x, z, heading, length) of plain stretches for checkpoints/coins
        self.length = 0.0

    # Unit vectors of the current heading in the XZ plane.
    def forward(self):
        h = math.radians(self.heading)
        return math.sin(h), math.cos(h)

    def right(self):
        h = math.radians(self.heading)
        return math.cos(h), -math.sin(h)

    def at(self, along, side=0.0, heading=None):
        h = math.radians(self.heading if heading is None else heading)
        fx, fz = math.sin(h), math.cos(h)
        rx, rz = math.cos(h), -math.sin(h)
        return self.x + fx * along + rx * side, self.z + fz * along + rz * side

    def piece(self, kind, x, y, z, size=None, yaw=None, **extra):
        p = {"kind": kind, "position": [r1(x), r1(y), r1(z)]}
        if size:
            p["size"] = [r1(s) for s in size]
        yaw = self.heading if yaw is None else yaw
        if abs(yaw) > 1e-6:
            p["rotation"] = [0, r1(yaw % 360), 0]
        p.update(extra)
        self.pieces.append(p)
        return p

    def node(self, along, side=0.0, y=0.5, speed=None):
        x, z = self.at(along, side)
        n = [r1(x), r1(y), r1(z)]
        if speed:
            n.append(speed)
        self.path.append(n)

    def advance(self, length):
        fx, fz = self.forward()
        self.x += fx * length
        self.z += fz * length
        self.length += length

    def road(self, length, plain=True):
        cx, cz = self.at(length / 2)
        self.piece("road", cx, -0.5, cz, [self.width, 1, length + 0.5], color=self.palette["road"])
        if self.walls:
            for side in (-1, 1):
                wx, wz = self.at(length / 2, side * (self.width / 2 + 0.25))
                self.piece("wall", wx, 0.6, wz, [0.5, 1.2, length], color=self.palette["wall"])
        if plain:
            self.straights.append((self.x, self.z, self.heading, length))

    def straight(self, length, lanes=()):
        """A stretch of road; `lanes` are (along, side) points the line passes through."""
        self.road(length, plain=not lanes)
        for along, side in lanes:
            self.node(along, side)
        self.advance(length)
        self.node(0)

    def bend(self, angle, steps=None):
        """A bend of `angle` degrees (positive: right) of short pieces with a square at each joint."""
        steps = steps or max(2, int(abs(angle) / 15))
        step = angle / steps
        piece = 9.0
        for i in range(steps):
            self.heading += step / 2
            cx, cz = self.at(piece / 2)
            self.piece("road", cx, -0.5, cz, [self.width, 1, piece + 0.5], color=self.palette["road"])
            self.advance(piece)
            self.heading += step / 2
            jx, jz = self.x, self.z
            self.piece("platform", jx, -0.5, jz, [self.width, 1, self.width], color=self.palette["road"])
            self.node(0)

    def jump(self, gap, height, speed, landing):
        """Run-up, ramp (12 m), slow-motion zone at its lip, a gap, then `landing` metres of road."""
        runup = 30
        self.road(runup, plain=False)
        self.node(2, speed=speed)
        self.advance(runup)
        rx, rz = self.at(6)
        self.piece("ramp", rx, 0, rz, [self.width - 2, height, 12], color=self.palette["ramp"])
        sx, sz = self.at(10)
        self.piece("slowMo", sx, height + 2, sz, [self.width + 2, 6, 2])
        self.node(12, y=height + 0.5, speed=speed)
        self.advance(12 + gap)
        self.node(8)
        self.road(landing, plain=False)
        self.advance(landing)
        self.node(0)


PALETTES = {
    "RiveRadu": {"road": [0.34, 0.38, 0.46], "ramp": [0.98, 0.6, 0.2], "wall": [0.9, 0.92, 0.96]},
    "RARizoru": {"road": [0.46, 0.36, 0.3], "ramp": [0.95, 0.4, 0.12], "wall": [0.8, 0.7, 0.55]},
}

NAMES = {
    "RiveRadu": ["Sky Ribbon", "Gull Bend", "Cloud Hopper", "Jet Stream", "Updraft Alley", "Thunder Steps",
                 "Halo Loop", "Kite Corner", "Stratos Dash", "Vapour Trail", "Aurora Leap", "Summit Sprint",
                 "Edge of Heaven"],
    "RARizoru": ["Piston Yard", "Rebound Row", "Crusher Lane", "Ramp Riot", "Bouncer Ridge", "Iron Slalom",
                 "Hammer Heights", "Grinder Gap", "Rampart Rush", "Titan Drop", "Chaos Canyon", "Mammoth Leap",
                 "The Gauntlet"],
}


def obstacle_run(course, rng, count, moving, length):
    """A straight with `count` obstacles that leave a lane; `moving` of them slide in their half."""
    w = course.width
    lanes = []
    spacing = length / (count + 1)
    side = rng.choice((-1, 1))
    kinds = ["hurdle", "bumper", "prop"]
    placed = []
    for k in range(count):
        along = spacing * (k + 1)
        kind = kinds[k % 3]
        x, z = course.at(along, side * w * 0.3)
        slide = k < moving
        extra = {}
        if slide:
            ox, oz = course.right()
            extra["move"] = {"offset": [r1(ox * side * w * 0.1), 0, r1(oz * side * w * 0.1)], "period": 2 + k % 3}
        if kind == "hurdle":
            placed.append(course.piece("hurdle", x, 0.75, z, [2, 1.5, 1.5], **extra))
        elif kind == "bumper":
            placed.append(course.piece("bumper", x, 0.8, z, **extra))
        else:
            placed.append(course.piece("prop", x, 0.6, z, **extra))
        lanes.append((along - 6, -side * w * 0.25))
        lanes.append((along + 4, -side * w * 0.25))
        side = -side
    course.straight(length, lanes)


def build(mode, index, seed=0):
    """Level `index` (2..14) of `mode`: longer and harder as the index grows."""
    rng = random.Random(f"{mode}-{index}" + (f"-{seed}" if seed else ""))
    t = (index - 2) / 12.0  # 0 at the third level, 1 at the last
    riveradu = mode == "RiveRadu"
    width = (12 - 2 * t) if riveradu else 16
    course = Course(mode, width, walls=not riveradu, palette=PALETTES[mode])
    course.straight(50)

    jumps = 1 + int(t * 3)
    bends = 2 + int(t * 4)
    runs = 1 if index < 8 else 2
    obstacle_count = 3 + (index - 2) // 2 if riveradu else 4 + (index - 2) * 2 // 3
    moving = 1 + int(t * (3 if riveradu else 5))
    plan = ["bend"] * bends
    for k in range(jumps):
        plan.insert(min(len(plan), 1 + k * 2), "jump")
    plan.insert(0, "obstacles")
    if runs == 2:
        plan.insert(len(plan) // 2 + 1, "obstacles")
    for what in plan:
        if what == "bend":
            course.straight(30 + rng.randint(0, 20))
            course.bend(rng.choice((-1, 1)) * rng.choice((45, 60, 90)))
        elif what == "jump":
            if riveradu:
                gap, height, speed = 12 + 10 * t, 2.5, 62 + int(12 * t)
            else:
                gap, height, speed = 10 + 8 * t, 3.5 + 2 * t, 58 + int(12 * t)
            course.straight(20)
            course.jump(gap, height, speed, 60)
        else:
            obstacle_run(course, rng, obstacle_count, moving, 26 * (obstacle_count + 1))
    course.straight(40)
    # Finish 25 m into the last stretch, with a platform to stop on after it.
    fx, fz = course.at(-15)
    finish_heading = course.heading
    course.piece("platform", *course.at(8)[:1], -0.5, course.at(8)[1], [course.width + 4, 1, 16], color=PALETTES[mode]["road"])
    course.node(14)

    # Checkpoints: three or more on plain stretches spread along the course, in course order.
    straights = course.straights[1:]
    wanted = 3 + int(t * 3)
    picks = sorted(set(int(round(i * (len(straights) - 1) / max(wanted - 1, 1))) for i in range(wanted)))
    checkpoints = []
    for i in picks:
        sx, sz, heading, length = straights[i]
        h = math.radians(heading)
        checkpoints.append({"position": [r1(sx + math.sin(h) * length * 0.6), 3, r1(sz + math.cos(h) * length * 0.6)],
                            "rotation": [0, r1(heading % 360), 0], "size": [course.width + 2, 6, 1]})
    # Coins along the line on every plain stretch (first half, before the checkpoint).
    coins = []
    for sx, sz, heading, length in course.straights:
        h = math.radians(heading)
        a, b = length * 0.15, length * 0.45
        coins.append({"kind": "coins", "from": [r1(sx + math.sin(h) * a), 1, r1(sz + math.cos(h) * a)],
                      "to": [r1(sx + math.sin(h) * b), 1, r1(sz + math.cos(h) * b)], "count": 3 + int(length // 15)})

    # One fall volume under all of it.
    xs = [p["position"][0] for p in course.pieces] + [n[0] for n in course.path]
    zs = [p["position"][2] for p in course.pieces] + [n[2] for n in course.path]
    lo_x, hi_x, lo_z, hi_z = min(xs) - 80, max(xs) + 80, min(zs) - 80, max(zs) + 80
    fall = {"kind": "fall", "position": [r1((lo_x + hi_x) / 2), -25, r1((lo_z + hi_z) / 2)],
            "size": [r1(hi_x - lo_x), 2, r1(hi_z - lo_z)]}
    mid_x, mid_z = (lo_x + hi_x) / 2, (lo_z + hi_z) / 2
    scenery = []
    for k in range(3 + int(t * 4)):
        scenery.append({"kind": "scenery", "position": [r1(mid_x + rng.uniform(-1, 1) * (hi_x - lo_x) / 2.5), -16,
                                                         r1(mid_z + rng.uniform(-1, 1) * (hi_z - lo_z) / 2.5)],
                        "size": [10, 24 + rng.randint(0, 12), 10]})
    span = max(hi_x - lo_x, hi_z - lo_z) / 3
    airplane = {"speed": 10 + int(8 * t), "waypoints": [
        [r1(mid_x - span), 45, r1(mid_z - span)], [r1(mid_x + span), 50, r1(mid_z - span)],
        [r1(mid_x + span), 45, r1(mid_z + span)], [r1(mid_x - span), 55, r1(mid_z + span)]]}
    blast_x, blast_z = course.at(-40, course.width * 2)

    path_length = sum(math.dist(course.path[i - 1][:3], course.path[i][:3]) for i in range(1, len(course.path)))
    level_time = max(int(math.ceil((path_length / 13 + 25) / 5) * 5), 75 + 5 * (index - 1))
    reward = (550 + 150 * (index - 2)) if riveradu else (600 + 160 * (index - 2))
    finish_x, finish_z = fx, fz
    return {
        "name": NAMES[mode][index - 2],
        "levelReward": reward,
        "levelTime": level_time,
        "levelType": mode,
        "theme": "sky" if riveradu else "canyon",
        "spawnPoint": {"position": [0, 1, -6]},
        "startPointPos": {"position": [0, 0, 0]},
        "finishPointPos": {"position": [r1(finish_x), 0, r1(finish_z)], "rotation": [0, r1(finish_heading % 360), 0]},
        "checkpoints": checkpoints,
        "pieces": course.pieces + coins + scenery + [fall],
        "aiPath": course.path,
        "airplanes": [airplane],
        "explosions": [{"position": [r1(blast_x), 2, r1(blast_z)], "delay": 14 + index, "maximumStress": 0.6, "range": 45}],
    }


def write(name, level):
    # One piece a line: small diffs when a course changes.
    lines = ["{"]
    keys = list(level.keys())
    for i, key in enumerate(keys):
        comma = "," if i + 1 < len(keys) else ""
        value = level[key]
        if key in ("pieces", "checkpoints", "airplanes", "explosions"):
            lines.append(f'  "{key}": [')
            for k, item in enumerate(value):
                lines.append("    " + json.dumps(item) + ("," if k + 1 < len(value) else ""))
            lines.append("  ]" + comma)
        else:
            lines.append(f'  "{key}": {json.dumps(value)}{comma}')
    lines.append("}")
    with open(os.path.join(LEVELS, name), "w") as f:
        f.write("\n".join(lines) + "\n")


def autopilot(binary, mode_number, index):
    """The autopilot's result for one level: (completed cleanly, result line)."""
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([binary, "--headless", "--autopilot", "--mode", str(mode_number), "--level", str(index),
                              "--data-dir", data], capture_output=True, text=True)
    line = run.stdout.strip().splitlines()[-1] if run.stdout.strip() else "result: none"
    return run.returncode == 0 and " falls=0" in line, line


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--verify", metavar="SKYWAY", help="drive every new level with the autopilot of this "
                        "binary and lay out a level again (another seed) until it is completed without a fall")
    parser.add_argument("--tries", type=int, default=12)
    args = parser.parse_args()

    listing = {"RiveRadu": ["riveradu_01.json", "riveradu_02.json"], "RARizoru": ["rarizoru_01.json", "rarizoru_02.json"]}
    jobs = []
    for mode, prefix in (("RiveRadu", "riveradu"), ("RARizoru", "rarizoru")):
        for index in range(2, 15):
            name = f"{prefix}_{index + 1:02d}.json"
            listing[mode].append(name)
            jobs.append((mode, index, name))
    seeds = {job: 0 for job in jobs}
    with open(os.path.join(LEVELS, "levels.json"), "w") as f:
        f.write("{\n")
        f.write('  "RiveRadu": ' + json.dumps(listing["RiveRadu"]) + ",\n")
        f.write('  "RARizoru": ' + json.dumps(listing["RARizoru"]) + "\n}\n")

    def write_all():
        for mode in ("RiveRadu", "RARizoru"):
            previous_time = 75
            for job in [j for j in jobs if j[0] == mode]:
                level = build(mode, job[1], seeds[job])
                level["levelTime"] = max(level["levelTime"], previous_time + 5)  # time grows with the course
                previous_time = level["levelTime"]
                write(job[2], level)

    write_all()
    if not args.verify:
        return 0
    pending = list(jobs)
    for attempt in range(args.tries):
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            results = list(pool.map(lambda j: autopilot(args.verify, 0 if j[0] == "RiveRadu" else 1, j[1]), pending))
        failed = []
        for job, (ok, line) in zip(pending, results):
            print(f"{job[2]} (seed {seeds[job]}): {line}")
            if not ok:
                failed.append(job)
                seeds[job] += 1
        if not failed:
            return 0
        pending = failed
        write_all()
    print("not completed:", ", ".join(j[2] for j in pending), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
