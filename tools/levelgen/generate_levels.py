#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""Writes the 15 levels of both modes into assets/levels/ and the level list.

"Mega Ramps" (RiveRadu) is big air: slopes up to skyway decks 20-70 m high, mega ramps with curved
lips and landing ramps placed where the car comes down. "GT Stunts" (RARizoru) is technical:
banked curves, boost pads, raised sections, short jumps, obstacles and loops. Each course is laid out like
a turtle walk; the racing line (the AI path) is laid down with the pieces, so coins, checkpoints,
lanes past obstacles, paced run-ups and the arc through the air follow it. The shaped pieces'
numbers use the same curves as the game (src/gameplay/piece_shapes.cpp).

Every level is driven by the autopilot (vehicle 0, the slowest); one that is not completed without
a fall is laid out again with another seed. Its time becomes "autopilotTime", and the time limit
1.8 times that on the first level, down to 1.4 on the last. The output is the shipped content:

    python3 tools/levelgen/generate_levels.py --verify build/skyway && build/skyway levels check
"""
import argparse
import concurrent.futures
import json
import math
import os
import random
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "..", "assets", "levels")


def r1(v):
    return round(v, 2)


def ramp_radius(rise, lip):
    return abs(rise) / (1 - math.cos(math.radians(lip)))


def ramp_run(rise, lip):
    """Level distance a mega ramp or landing ramp of `rise` and `lip` takes (as the game's sweep)."""
    return ramp_radius(rise, lip) * math.sin(math.radians(lip))


def flight_distance(speed, lip, drop):
    """How far a car leaving a lip at `speed` m/s and `lip` degrees flies before it is `drop` m lower."""
    a = math.radians(lip)
    vx, vy = speed * math.cos(a), speed * math.sin(a)
    t = (vy + math.sqrt(vy * vy + 2 * G * drop)) / G
    return vx * t


G = 9.81
SPEED_UNIT = 2.7  # read-out units per m/s


class Course:
    def __init__(self, mode, width, walls, palette):
        self.mode = mode
        self.width = width
        self.walls = walls
        self.palette = palette
        self.x, self.y, self.z, self.heading = 0.0, 0.0, -15.0, 0.0  # y: deck top; heading: degrees, 0 = +Z
        self.pieces = []
        self.path = [[0, 0.5, -6]]
        self.straights = []  # (start x, y, z, heading, length) of plain stretches for checkpoints/coins
        self.falls = []      # quick-respawn volumes under high gaps
        self.length = 0.0
        self.highest = 0.0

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

    def node(self, along, side=0.0, y=None, speed=None):
        x, z = self.at(along, side)
        n = [r1(x), r1((self.y if y is None else y) + 0.5), r1(z)]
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
        self.piece("road", cx, self.y - 0.5, cz, [self.width, 1, length + 0.5], color=self.palette["road"])
        if self.walls:
            for side in (-1, 1):
                wx, wz = self.at(length / 2, side * (self.width / 2 + 0.25))
                self.piece("wall", wx, self.y + 0.6, wz, [0.5, 1.2, length], color=self.palette["wall"])
        if plain:
            self.straights.append((self.x, self.y, self.z, self.heading, length))

    def straight(self, length, lanes=()):
        """A stretch of road; `lanes` are (along, side) points the line passes through."""
        self.road(length, plain=not lanes)
        for along, side in lanes:
            self.node(along, side)
        self.advance(length)
        self.node(0)

    def bend(self, angle, steps=None):
        """A flat bend of `angle` degrees (positive: right) of short pieces with a square at each joint."""
        steps = steps or max(2, int(abs(angle) / 15))
        step = angle / steps
        piece = 9.0
        for i in range(steps):
            self.heading += step / 2
            cx, cz = self.at(piece / 2)
            self.piece("road", cx, self.y - 0.5, cz, [self.width, 1, piece + 0.5], color=self.palette["road"])
            self.advance(piece)
            self.heading += step / 2
            self.piece("platform", self.x, self.y - 0.5, self.z, [self.width, 1, self.width], color=self.palette["road"])
            self.node(0)

    def banked(self, angle, radius, bank):
        """A banked curve: the deck tilts into the turn, up to `bank` degrees in its middle."""
        self.piece("bankedCurve", self.x, self.y, self.z, [self.width, 1, 1], radius=radius, angle=angle, bank=bank,
                   color=self.palette["road"])
        a = math.radians(abs(angle))
        sign = 1 if angle > 0 else -1
        steps = max(2, int(abs(angle) / 20))
        h0 = self.heading
        x0, z0 = self.x, self.z
        for k in range(1, steps + 1):
            s = a * k / steps
            lx, lz = sign * radius * (1 - math.cos(s)), radius * math.sin(s)
            self.x, self.z = x0, z0
            self.heading = h0
            x, z = self.at(lz, lx)
            self.path.append([r1(x), r1(self.y + 0.5), r1(z)])
        self.heading = h0
        self.x, self.z = self.at(radius * math.sin(a), sign * radius * (1 - math.cos(a)))
        self.heading = h0 + angle
        self.length += radius * a

    def slope(self, rise, length):
        """A road that climbs (or drops) `rise` metres, level where it joins on at both ends."""
        self.piece("slope", self.x, self.y, self.z, [self.width, 1, length], rise=rise, color=self.palette["road"])
        for k in (1, 2, 3):
            t = k / 4
            self.node(length * t, y=self.y + rise * t * t * (3 - 2 * t))
        self.advance(length)
        self.y += rise
        self.highest = max(self.highest, self.y)
        self.node(0)

    def boost(self, along, push, length=20):
        """A straight with a boost pad `along` metres in."""
        self.road(length, plain=False)
        x, z = self.at(along)
        self.piece("boost", x, self.y + 0.1, z, [self.width * 0.5, 0.6, 4], push=push)
        self.advance(length)
        self.node(0)

    def jump(self, gap, height, speed, landing):
        """Run-up, a small ramp (12 m), slow-motion zone at its lip, a gap, then `landing` metres of road."""
        runup = 30
        self.road(runup, plain=False)
        self.node(2, speed=speed)
        self.advance(runup)
        rx, rz = self.at(6)
        self.piece("ramp", rx, self.y, rz, [self.width - 2, height, 12], color=self.palette["ramp"])
        sx, sz = self.at(10)
        self.piece("slowMo", sx, self.y + height + 2, sz, [self.width + 2, 6, 2])
        self.node(12, y=self.y + height, speed=speed)
        self.advance(12 + gap)
        self.node(8)
        self.road(landing, plain=False)
        self.advance(landing)
        self.node(0)

    def mega_jump(self, rise, lip, speed, drop_after, land_share=0.55):
        """A mega ramp climbing `rise` to a lip of `lip` degrees, big air, and a landing ramp that brings the
        car down to `drop_after` metres under where it took off from. The landing's top edge is set where a car
        at `speed` (read-out units, less the climb) comes down `land_share` of the way from its lip height."""
        runup = 40
        self.road(runup, plain=False)
        self.node(2, speed=speed)
        self.advance(runup)
        base = self.y
        run = ramp_run(rise, lip)
        self.piece("megaRamp", self.x, self.y, self.z, [self.width, 1.5, 1], rise=rise, lip=lip, color=self.palette["ramp"])
        self.node(run * 0.5, y=base + rise * 0.25, speed=speed)
        self.advance(run)
        lip_y = base + rise
        self.highest = max(self.highest, lip_y)
        sx, sz = self.at(-2)
        self.piece("slowMo", sx, lip_y + 3, sz, [self.width + 2, 6, 2])
        self.y = lip_y
        self.node(0, speed=speed)
        v = math.sqrt(max(1.0, (speed / SPEED_UNIT) ** 2 - 2 * G * rise))
        top_drop = 3.0  # the landing's top edge sits a little under the lip
        landing_drop = rise + drop_after - top_drop
        gap = flight_distance(v, lip, top_drop) * land_share
        # The line through the air: the arc of that car, a node every quarter.
        a = math.radians(lip)
        for k in (1, 2, 3):
            d = gap * k / 4
            t = d / (v * math.cos(a))
            self.node(d, y=lip_y + v * math.sin(a) * t - 0.5 * G * t * t)
        # A coin arc along the jump: where the car flies off the lip flat out (a little slower than
        # the plan, which leaves out what the climb's friction takes), its middle at the car's height.
        flown = v * 0.93
        for k in range(5):
            d = gap * (0.15 + 0.7 * k / 4)
            t = d / (flown * math.cos(a))
            cx, cz = self.at(d)
            self.piece("coin", cx, lip_y + 0.9 + flown * math.sin(a) * t - 0.5 * G * t * t, cz, yaw=0)
        self.advance(gap)
        fall_x, fall_z = self.at(-gap / 2)
        self.falls.append((fall_x, min(lip_y - rise, lip_y - landing_drop) - 14, fall_z, self.heading, gap))
        self.y = lip_y - top_drop
        land_run = ramp_run(landing_drop, lip)
        self.piece("landingRamp", self.x, self.y, self.z, [self.width + 2, 1.5, 1], rise=landing_drop, lip=lip,
                   color=self.palette["landing"])
        self.node(land_run * 0.5, y=self.y - landing_drop * 0.6)
        self.advance(land_run)
        self.y -= landing_drop
        self.node(0)
        self.road(50, plain=False)
        self.advance(50)
        self.node(0)

    def loop(self, radius, speed):
        """A vertical loop: a boost run-up at `speed`, the loop, and its exit a deck width to the right. The
        loop is turned so the drift across it lies along the road: a car holding straight on drives the helix.
        The roads on to it and off it are the loop's width, without walls, so the two ends pass side by side."""
        width, walls = self.width, self.walls
        self.width, self.walls = 8, False
        self.road(40, plain=False)
        self.node(2, speed=speed)
        bx, bz = self.at(14)
        self.piece("boost", bx, self.y + 0.1, bz, [self.width * 0.5, 0.6, 4], push=6)
        self.advance(40)
        self.node(0, speed=speed)
        shift = 8 + 1
        drift = math.degrees(math.atan2(shift, 2 * math.pi * radius))
        self.piece("loop", self.x, self.y, self.z, [8, 0.8, 1], yaw=self.heading - drift, radius=radius,
                   color=self.palette["loop"])
        h = math.radians(self.heading - drift)
        self.x += math.cos(h) * shift
        self.z += -math.sin(h) * shift
        self.length += 2 * math.pi * radius
        self.road(30, plain=False)
        self.advance(30)
        self.node(0)
        self.width, self.walls = width, walls


PALETTES = {
    "RiveRadu": {"road": [0.34, 0.38, 0.46], "ramp": [0.98, 0.6, 0.2], "landing": [0.2, 0.6, 0.9],
                 "wall": [0.9, 0.92, 0.96], "loop": [0.9, 0.25, 0.2]},
    "RARizoru": {"road": [0.46, 0.36, 0.3], "ramp": [0.95, 0.4, 0.12], "landing": [0.25, 0.55, 0.85],
                 "wall": [0.8, 0.7, 0.55], "loop": [0.9, 0.25, 0.2]},
}

NAMES = {
    "RiveRadu": ["First Flight", "Sky Deck", "Sky Ribbon", "Gull Bend", "Cloud Hopper", "Jet Stream", "Updraft Alley",
                 "Thunder Steps", "Halo Drop", "Kite Corner", "Stratos Dash", "Vapour Trail", "Aurora Leap",
                 "Summit Sprint", "Edge of Heaven"],
    "RARizoru": ["Banking Basics", "Boost Lane", "Piston Yard", "Rebound Row", "Crusher Lane", "Ramp Riot",
                 "Bouncer Ridge", "Iron Slalom", "Hammer Heights", "Grinder Gap", "Rampart Rush", "Titan Drop",
                 "Chaos Canyon", "Mammoth Leap", "The Gauntlet"],
}

# What each level brings in, for the closing list of the set.
IDEAS = {
    "RiveRadu": ["one mega ramp", "a climb to a 23 m deck", "hurdles on the deck", "a bend between decks",
                 "a 34 m deck", "two mega ramps", "two jumps, higher", "a 45 m deck", "taller ramps",
                 "three jumps", "a 56 m deck", "three jumps, longer", "a 63 m deck", "taller still",
                 "four jumps at 70 m"],
    "RARizoru": ["banked curves", "boost pads", "an obstacle run", "faster banks", "more obstacles",
                 "a raised section", "raised and banked", "two obstacle runs", "steeper banks",
                 "a loop, a third bank", "a loop, higher sections", "a loop, tighter lanes", "two loops, three runs",
                 "two loops, two raised", "everything, technical"],
}


def obstacle_run(course, rng, count, moving, length):
    """A straight with `count` obstacles that leave a lane; `moving` of them slide in their half."""
    w = course.width
    lanes = []
    spacing = length / (count + 1)
    side = rng.choice((-1, 1))
    kinds = ["hurdle", "bumper", "prop"]
    y = course.y
    for k in range(count):
        along = spacing * (k + 1)
        kind = kinds[k % 3]
        x, z = course.at(along, side * w * 0.3)
        extra = {}
        if k < moving:
            ox, oz = course.right()
            extra["move"] = {"offset": [r1(ox * side * w * 0.1), 0, r1(oz * side * w * 0.1)], "period": 2 + k % 3}
        if kind == "hurdle":
            course.piece("hurdle", x, y + 0.75, z, [2, 1.5, 1.5], **extra)
        elif kind == "bumper":
            course.piece("bumper", x, y + 0.8, z, **extra)
        else:
            course.piece("prop", x, y + 0.6, z, **extra)
        lanes.append((along - 6, -side * w * 0.25))
        lanes.append((along + 4, -side * w * 0.25))
        side = -side
    course.straight(length, lanes)


def mega_ramps(course, rng, index, t):
    """Big air: climb to a skyway deck, mega ramps between decks, landing ramps down."""
    deck = 20 + 50 * t
    jumps = 1 + int(t * 3.2)
    obstacles = index >= 2
    count = 3 + index // 3
    moving = 1 + int(t * 3)
    course.straight(40)
    if index == 0:
        # The first level: one mega ramp from the ground and nothing else.
        course.straight(30)
        course.mega_jump(10, 22, 88, 0)
        course.straight(30)
        return
    course.slope(deck * 0.5, max(60, deck * 2.2))
    course.straight(30)
    course.slope(deck * 0.5, max(60, deck * 2.2))
    for k in range(jumps):
        course.straight(30 + rng.randint(0, 15))
        if obstacles and k == 0:
            obstacle_run(course, rng, count, moving, 24 * (count + 1))
        if index >= 3 and k % 2 == 1:
            course.bend(rng.choice((-1, 1)) * rng.choice((45, 60)))
            course.straight(30)
        rise = 10 + 8 * t + rng.uniform(0, 2)
        course.mega_jump(rise, 22 + int(6 * t), 90 + int(6 * t), 0)
    # Down to the ground at the end.
    if course.y > 2:
        course.straight(20)
        course.slope(-course.y, max(60, course.y * 2.6))


def gt_stunts(course, rng, index, t):
    """Technical: banked curves, boost pads, slopes, short jumps, obstacles and, later, loops."""
    count = 3 + index // 2
    moving = 1 + int(t * 4)
    course.straight(40)
    if index == 0:
        course.banked(90, 35, 18)
        course.straight(40)
        course.banked(-90, 35, 18)
        course.straight(30)
        course.jump(8, 2.5, 58, 50)
        return
    if index == 1:
        course.boost(8, 6, 30)
        course.straight(40)
        course.banked(90, 40, 18)
        course.boost(8, 6, 30)
        course.straight(20)
        course.jump(8, 2.5, 58, 50)
        return
    plan = ["banked", "banked", "jump"]
    if index >= 5:
        plan.append("raised")
    if index >= 9:
        plan += ["banked", "jump"]
    if index >= 9:
        plan.append("loop")
    if index >= 12:
        plan += ["raised", "banked", "loop"]
    rng.shuffle(plan)
    # Obstacle runs at set places: one to start with, a second from the eighth level, a third from the 13th.
    plan.insert(0, "obstacles")
    if index >= 7:
        plan.insert(len(plan) // 2 + 1, "obstacles")
    if index >= 12:
        plan.insert(len(plan) - 1, "obstacles")
    for what in plan:
        if what == "banked":
            course.straight(25 + rng.randint(0, 15))
            course.banked(rng.choice((-1, 1)) * rng.choice((60, 90)), 32 + rng.randint(0, 12), 14 + 10 * t)
        elif what == "jump":
            course.straight(20)
            course.boost(6, 5)
            course.jump(10 + 8 * t, 3.5 + 2 * t, 60 + int(10 * t), 60)
        elif what == "loop":
            course.straight(20)
            course.loop(8 + 2 * t, 66 + int(8 * t))
        elif what == "raised":
            rise = 6 + 8 * t
            course.straight(20)
            course.slope(rise, 50)
            course.straight(40)
            course.slope(-rise, 50)
        else:
            obstacle_run(course, rng, count, moving, 24 * (count + 1))
    course.straight(30)


def build(mode, index, seed=0):
    """Level `index` (0..14) of `mode`: longer, higher and harder as the index grows."""
    rng = random.Random(f"{mode}-{index}" + (f"-{seed}" if seed else ""))
    t = index / 14.0
    riveradu = mode == "RiveRadu"
    width = 14 if riveradu else 16
    course = Course(mode, width, walls=not riveradu, palette=PALETTES[mode])
    (mega_ramps if riveradu else gt_stunts)(course, rng, index, t)
    course.straight(40)
    fx, fz = course.at(-15)
    finish_y = course.y
    finish_heading = course.heading
    px, pz = course.at(8)
    course.piece("platform", px, course.y - 0.5, pz, [course.width + 4, 1, 16], color=PALETTES[mode]["road"])
    course.node(14)

    # Checkpoints: three or more on plain stretches spread along the course, in course order.
    straights = course.straights[1:]
    wanted = min(len(straights), 3 + int(t * 3))
    picks = sorted(set(int(round(i * (len(straights) - 1) / max(wanted - 1, 1))) for i in range(wanted)))
    checkpoints = []
    for i in picks:
        sx, sy, sz, heading, length = straights[i]
        h = math.radians(heading)
        checkpoints.append({"position": [r1(sx + math.sin(h) * length * 0.6), r1(sy + 3), r1(sz + math.cos(h) * length * 0.6)],
                            "rotation": [0, r1(heading % 360), 0], "size": [course.width + 2, 6, 1]})
    coins = []
    for k, (sx, sy, sz, heading, length) in enumerate(course.straights):
        h = math.radians(heading)
        # The first row keeps clear of the spawn point: nothing is picked up before the start.
        a, b = (length * 0.55, length * 0.9) if k == 0 else (length * 0.15, length * 0.45)
        coins.append({"kind": "coins", "from": [r1(sx + math.sin(h) * a), r1(sy + 1), r1(sz + math.cos(h) * a)],
                      "to": [r1(sx + math.sin(h) * b), r1(sy + 1), r1(sz + math.cos(h) * b)], "count": 3 + int(length // 15)})

    # One fall volume under all of it, and quick ones under the high gaps.
    xs = [p["position"][0] for p in course.pieces] + [n[0] for n in course.path]
    zs = [p["position"][2] for p in course.pieces] + [n[2] for n in course.path]
    lo_x, hi_x, lo_z, hi_z = min(xs) - 120, max(xs) + 120, min(zs) - 120, max(zs) + 120
    falls = [{"kind": "fall", "position": [r1((lo_x + hi_x) / 2), -25, r1((lo_z + hi_z) / 2)],
              "size": [r1(hi_x - lo_x), 2, r1(hi_z - lo_z)]}]
    for x, y, z, heading, gap in course.falls:
        if y > 0:
            falls.append({"kind": "fall", "position": [r1(x), r1(y), r1(z)], "rotation": [0, r1(heading % 360), 0],
                          "size": [course.width + 30, 2, r1(max(4, gap - 16))]})
    mid_x, mid_z = (lo_x + hi_x) / 2, (lo_z + hi_z) / 2
    scenery = []
    for k in range(3 + int(t * 4)):
        scenery.append({"kind": "scenery", "position": [r1(mid_x + rng.uniform(-1, 1) * (hi_x - lo_x) / 2.5), -16,
                                                         r1(mid_z + rng.uniform(-1, 1) * (hi_z - lo_z) / 2.5)],
                        "size": [10, 24 + rng.randint(0, 12), 10]})
    span = max(hi_x - lo_x, hi_z - lo_z) / 3
    sky = 45 + course.highest
    airplane = {"speed": 10 + int(8 * t), "waypoints": [
        [r1(mid_x - span), sky, r1(mid_z - span)], [r1(mid_x + span), sky + 5, r1(mid_z - span)],
        [r1(mid_x + span), sky, r1(mid_z + span)], [r1(mid_x - span), sky + 10, r1(mid_z + span)]]}
    blast_x, blast_z = course.at(-40, course.width * 2)

    path_length = sum(math.dist(course.path[i - 1][:3], course.path[i][:3]) for i in range(1, len(course.path)))
    reward = int(round((200 + 0.45 * path_length + 60 * index) / 10)) * 10
    # Themes alternate level by level so both worlds are seen in each mode.
    theme = ("sky", "canyon")[(index + (0 if riveradu else 1)) % 2]
    return {
        "name": NAMES[mode][index],
        "levelReward": reward,
        "levelTime": 900,  # set from the autopilot's time once it has driven the level
        "levelType": mode,
        "theme": theme,
        "spawnPoint": {"position": [0, 1, -6]},
        "startPointPos": {"position": [0, 0, 0]},
        "finishPointPos": {"position": [r1(fx), r1(finish_y), r1(fz)], "rotation": [0, r1(finish_heading % 360), 0]},
        "checkpoints": checkpoints,
        "pieces": course.pieces + coins + scenery + falls,
        "aiPath": course.path,
        "airplanes": [airplane],
        "explosions": [{"position": [r1(blast_x), r1(course.y + 2), r1(blast_z)], "delay": 14 + index,
                        "maximumStress": 0.6, "range": 45}],
    }, path_length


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
    """The autopilot's run of one level: (completed cleanly, its time in seconds, result line)."""
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([binary, "--headless", "--autopilot", "--mode", str(mode_number), "--level", str(index),
                              "--vehicle", "0", "--data-dir", data], capture_output=True, text=True)
    line = run.stdout.strip().splitlines()[-1] if run.stdout.strip() else "result: none"
    match = re.search(r"time=([0-9.]+)", line)
    ok = run.returncode == 0 and " falls=0" in line and match is not None
    return ok, float(match.group(1)) if match else 0.0, line


def time_limit(seconds, index):
    """A fair limit for a person: 1.8 times the autopilot's time on the first level, down to 1.4 on the last."""
    factor = 1.8 - 0.4 * index / 14
    return int(math.ceil(seconds * factor / 5) * 5)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--verify", metavar="SKYWAY", required=True,
                        help="drive every level with the autopilot of this binary, lay out a level again (another "
                        "seed) until it is completed without a fall, and set its time limit from the run")
    parser.add_argument("--tries", type=int, default=8)
    parser.add_argument("--keep", nargs="*", default=[], metavar="FILE",
                        help="level files kept as they are (only their autopilot time is measured again)")
    args = parser.parse_args()

    listing = {"RiveRadu": [], "RARizoru": []}
    jobs = []
    for mode, prefix in (("RiveRadu", "riveradu"), ("RARizoru", "rarizoru")):
        for index in range(15):
            name = f"{prefix}_{index + 1:02d}.json"
            listing[mode].append(name)
            jobs.append((mode, index, name))
    with open(os.path.join(LEVELS, "levels.json"), "w") as f:
        f.write("{\n")
        f.write('  "RiveRadu": ' + json.dumps(listing["RiveRadu"]) + ",\n")
        f.write('  "RARizoru": ' + json.dumps(listing["RARizoru"]) + "\n}\n")

    seeds = {job: 0 for job in jobs}
    levels, lengths, times = {}, {}, {}

    def lay_out(job):
        if job[2] in args.keep:
            with open(os.path.join(LEVELS, job[2])) as f:
                level = json.load(f)
            length = sum(math.dist(level["aiPath"][i - 1][:3], level["aiPath"][i][:3]) for i in range(1, len(level["aiPath"])))
            level["levelTime"] = 900
        else:
            level, length = build(job[0], job[1], seeds[job])
        levels[job], lengths[job] = level, length
        write(job[2], level)

    for job in jobs:
        lay_out(job)
    pending = list(jobs)
    for attempt in range(args.tries):
        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
            results = list(pool.map(lambda j: autopilot(args.verify, 0 if j[0] == "RiveRadu" else 1, j[1]), pending))
        failed = []
        for job, (ok, seconds, line) in zip(pending, results):
            print(f"{job[2]} (seed {seeds[job]}): {line}", flush=True)
            if ok:
                times[job] = seconds
            elif job[2] not in args.keep:
                failed.append(job)
                seeds[job] += 1
                lay_out(job)
        pending = failed
        if not pending:
            break
    # The time limits, from the autopilot's times, growing through each mode.
    for mode in ("RiveRadu", "RARizoru"):
        previous, previous_reward = 0, 0
        for job in [j for j in jobs if j[0] == mode]:
            seconds = times.get(job, 0)
            level = levels[job]
            level["autopilotTime"] = round(seconds, 1)
            level["levelTime"] = max(time_limit(seconds, job[1]), previous + 5)
            previous = level["levelTime"]
            level["levelReward"] = max(level["levelReward"], previous_reward + 50)  # rewards rise level by level
            previous_reward = level["levelReward"]
            write(job[2], level)
            print(f"{mode} {job[1] + 1:2d} {level['name']:<16} {IDEAS[mode][job[1]]:<24} {lengths[job]:6.0f} m "
                  f"autopilot {seconds:5.1f} s  limit {level['levelTime']} s  reward {level['levelReward']}")
    if pending:
        print("not completed:", ", ".join(j[2] for j in pending), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
