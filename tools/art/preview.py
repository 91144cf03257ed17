# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""Renders exported models to pictures for a quick look (Cycles on the CPU, no display needed).

    blender -b --factory-startup --python-exit-code 1 --python tools/art/preview.py -- --out /tmp/look.png FILE.glb [FILE.glb ...]
        [--size 640x400] [--view 3q|side|top|front|back] [--samples 16] [--distance 1.0]

Several files are laid out in a row (left to right) and framed together.
"""

import argparse
import math
import os
import sys

import bpy
import numpy as np
from mathutils import Vector

# Blender 3.4's glTF importer still uses the alias numpy 1.24 removed.
if not hasattr(np, "bool"):
    np.bool = bool


def arguments():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    p = argparse.ArgumentParser(prog="preview.py")
    p.add_argument("files", nargs="+")
    p.add_argument("--out", required=True)
    p.add_argument("--size", default="640x400")
    p.add_argument("--view", default="3q")
    p.add_argument("--samples", type=int, default=16)
    p.add_argument("--distance", type=float, default=1.0)
    p.add_argument("--columns", type=int, default=0)
    p.add_argument("--row", default="x", help="the axis the files are laid out along: x, or y for wheels")
    p.add_argument("--camera", default="", help="camera at game x,y,z (instead of framing the models)")
    p.add_argument("--look", default="0,0,0", help="the point the --camera looks at, game x,y,z")
    p.add_argument("--lens", type=float, default=35)
    p.add_argument("--nodes", default="", help="keeps only these top-level nodes (comma separated)")
    p.add_argument("--spread", action="store_true", help="lays the top-level nodes of the files out in a row")
    return p.parse_args(argv)


def main():
    a = arguments()
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj, do_unlink=True)
    cols = a.columns or len(a.files)
    x = 0.0
    y = 0.0
    row_depth = 0.0
    for i, f in enumerate(a.files):
        before = set(bpy.data.objects)
        bpy.ops.import_scene.gltf(filepath=os.path.abspath(f))
        new = [o for o in bpy.data.objects if o not in before]
        roots = [o for o in new if o.parent is None]
        if a.nodes:
            keep = a.nodes.split(",")
            drop = set()
            for r in roots:
                if r.name.split(".")[0] not in keep:
                    drop.update([r] + list(r.children_recursive))
            roots = [r for r in roots if r not in drop]
            for o in drop:
                bpy.data.objects.remove(o, do_unlink=True)
            new = [o for o in bpy.data.objects if o not in before]
        if a.spread:
            bpy.context.view_layer.update()
            for r in roots:
                kids = [o for o in r.children_recursive if o.type == "MESH"] + ([r] if r.type == "MESH" else [])
                if not kids:
                    continue
                px = [(o.matrix_world @ Vector(c)).x for o in kids for c in o.bound_box]
                r.location.x += x - min(px)
                x += max(px) - min(px) + 1.0
            continue
        pts = [o.matrix_world @ Vector(c) for o in new if o.type == "MESH" for c in o.bound_box]
        lo = Vector((min(p.x for p in pts), min(p.y for p in pts), min(p.z for p in pts)))
        hi = Vector((max(p.x for p in pts), max(p.y for p in pts), max(p.z for p in pts)))
        w = (hi.y - lo.y) if a.row == "y" else (hi.x - lo.x)
        if i % cols == 0 and i:
            x = 0.0
            y -= row_depth * 1.3 + 0.5
            row_depth = 0.0
        for r in roots:
            if a.camera:
                # models stay where they are modelled; a vehicle stands on its wheels at the origin
                if "wheelRadius" in r.keys() and "lod" in r.keys():
                    r.location.z -= lo.z
                continue
            if a.row == "y":
                r.location.y += x - lo.y
                r.location.x += y
            else:
                r.location.x += x - lo.x
                r.location.y += y
        x += w * 1.15 + 0.3
        row_depth = max(row_depth, hi.y - lo.y)
    bpy.context.view_layer.update()
    pts = [o.matrix_world @ Vector(c) for o in bpy.data.objects if o.type == "MESH" for c in o.bound_box]
    lo = Vector((min(p.x for p in pts), min(p.y for p in pts), min(p.z for p in pts)))
    hi = Vector((max(p.x for p in pts), max(p.y for p in pts), max(p.z for p in pts)))
    centre = (lo + hi) / 2
    radius = (hi - lo).length / 2
    # ground
    bpy.ops.mesh.primitive_plane_add(size=radius * 20, location=(centre.x, centre.y, lo.z))
    ground = bpy.context.active_object
    gm = bpy.data.materials.new("ground")
    gm.use_nodes = True
    gm.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.5, 0.5, 0.52, 1)
    gm.node_tree.nodes["Principled BSDF"].inputs["Roughness"].default_value = 0.6
    ground.data.materials.append(gm)
    views = {"3q": (-1.0, -1.2, 0.7), "side": (-1, 0, 0.15), "top": (0.0, -0.2, 1.5), "front": (0.0, -1.0, 0.3),
             "back": (0.0, 1.0, 0.35), "low": (-1.0, -1.0, 0.2),
             "wheelface": (-1.0, -0.25, 0.25)}
    d = Vector(views[a.view]).normalized()
    cam = bpy.data.cameras.new("cam")
    cam.lens = 50
    cam_obj = bpy.data.objects.new("cam", cam)
    bpy.context.scene.collection.objects.link(cam_obj)
    w, h = (int(v) for v in a.size.split("x"))
    fov = 2 * math.atan(36 / 2 / cam.lens) * min(1.0, h / w) if w >= h else 2 * math.atan(36 / 2 / cam.lens)
    dist = radius / math.tan(fov / 2) * 0.62 * a.distance
    cam_obj.location = centre + d * dist
    cam_obj.rotation_euler = (-d).to_track_quat("-Z", "Y").to_euler()
    cam.clip_end = dist * 10 + 1000
    if a.camera:
        g = [float(v) for v in a.camera.split(",")]
        t = [float(v) for v in a.look.split(",")]
        cam.lens = a.lens
        cam.clip_end = 20000
        cam_obj.location = Vector((-g[0], -g[2], g[1]))  # the game's axes, as the scripts write them
        look = Vector((-t[0], -t[2], t[1]))
        cam_obj.rotation_euler = (look - cam_obj.location).to_track_quat("-Z", "Y").to_euler()
        ground.hide_render = True
    bpy.context.scene.camera = cam_obj
    sun = bpy.data.lights.new("sun", "SUN")
    sun.energy = 3.5
    sun.angle = 0.1
    so = bpy.data.objects.new("sun", sun)
    so.rotation_euler = (math.radians(40), math.radians(10), math.radians(-30))
    bpy.context.scene.collection.objects.link(so)
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.55, 0.68, 0.85, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.9
    bpy.context.scene.world = world
    sc = bpy.context.scene
    sc.render.engine = "CYCLES"
    sc.cycles.device = "CPU"
    sc.cycles.samples = a.samples
    sc.cycles.use_denoising = False  # Debian's Blender is built without a denoiser
    if a.out.lower().endswith((".jpg", ".jpeg")):
        sc.render.image_settings.file_format = "JPEG"
        sc.render.image_settings.quality = 88
    sc.render.resolution_x = w
    sc.render.resolution_y = h
    sc.render.resolution_percentage = 100
    sc.view_settings.view_transform = "Filmic"
    sc.render.filepath = os.path.abspath(a.out)
    sc.render.threads_mode = "FIXED"
    sc.render.threads = 4
    bpy.ops.render.render(write_still=True)


if __name__ == "__main__":
    try:
        main()
    except Exception:
        import traceback
        traceback.print_exc()
        os._exit(1)
    os._exit(0)
