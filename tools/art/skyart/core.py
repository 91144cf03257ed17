# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""Shared pieces of the art build: the game's axes, mesh building, materials, images and export.

Every model is written in the game's own coordinates: +X right, +Y up, +Z forward (the direction a
vehicle drives), metres. That frame is left-handed; glTF's is right-handed with +Z forward and −X
right, and the game's model loader mirrors glTF's x to come back to its own. `to_blender` turns a
game point into Blender's Z-up space once (x mirrored, so the model's right side is glTF's −X), and
every face is wound the other way round to stay outward after the mirror; the glTF exporter turns
Blender's Z-up into glTF's Y-up. So a point of a script lands in the game exactly where it was written.
"""

import math
import os

import bmesh
import bpy
import numpy as np

# The game's forward axis. Blender's -Y becomes glTF's +Z on export.
FORWARD = (0.0, 0.0, 1.0)


def to_blender(p):
    """Game (x, y, z) -> Blender (-x, -z, y)."""
    return (-p[0], -p[2], p[1])


# ---- scene ---------------------------------------------------------------------------------------

def reset_scene():
    """An empty scene: every object, mesh, material and image of the previous model removed."""
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj, do_unlink=True)
    for collection in (bpy.data.meshes, bpy.data.materials, bpy.data.images, bpy.data.node_groups,
                       bpy.data.textures, bpy.data.curves, bpy.data.cameras, bpy.data.lights):
        for block in list(collection):
            collection.remove(block)


def empty(name, position=(0, 0, 0), parent=None, extras=None):
    """A node without a mesh (a pivot or an attachment point) at a game-space position."""
    obj = bpy.data.objects.new(name, None)
    obj.empty_display_size = 0.1
    bpy.context.scene.collection.objects.link(obj)
    if parent is not None:
        obj.parent = parent
    obj.location = to_blender(position)
    for key, value in (extras or {}).items():
        obj[key] = value
    return obj


# ---- materials -----------------------------------------------------------------------------------

def linear(c):
    """An sRGB colour (as the catalogue and the art direction give them) in linear light, as glTF wants."""
    return tuple(v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in c[:3])


class Materials:
    """The materials of one model, made on first use and shared by every mesh of the model."""

    def __init__(self):
        self._made = {}

    def get(self, name, color=(0.8, 0.8, 0.8), metallic=0.0, roughness=0.5, emission=None,
            strength=1.0, texture=None, normal=None, normal_strength=1.0, backface_culling=True,
            alpha=None):
        if name in self._made:
            return self._made[name]
        mat = bpy.data.materials.new(name)
        mat.use_nodes = True
        mat.use_backface_culling = backface_culling
        nodes = mat.node_tree.nodes
        links = mat.node_tree.links
        bsdf = nodes.get("Principled BSDF")
        bsdf.inputs["Base Color"].default_value = (*linear(color), 1.0)
        bsdf.inputs["Metallic"].default_value = metallic
        bsdf.inputs["Roughness"].default_value = roughness
        if emission is not None:
            bsdf.inputs["Emission"].default_value = (*linear(emission), 1.0)
            bsdf.inputs["Emission Strength"].default_value = strength
        if texture is not None:
            tex = nodes.new("ShaderNodeTexImage")
            tex.image = texture
            tex.interpolation = "Linear"
            links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
        if normal is not None:
            tex = nodes.new("ShaderNodeTexImage")
            tex.image = normal
            tex.interpolation = "Linear"
            nmap = nodes.new("ShaderNodeNormalMap")
            nmap.inputs["Strength"].default_value = normal_strength
            links.new(tex.outputs["Color"], nmap.inputs["Color"])
            links.new(nmap.outputs["Normal"], bsdf.inputs["Normal"])
        if alpha is not None:
            bsdf.inputs["Alpha"].default_value = alpha
            mat.blend_method = "BLEND"
        self._made[name] = mat
        return mat


def image(name, pixels, data=False):
    """A packed image from an (h, w, 4) float array whose first row is the top of the picture."""
    h, w = pixels.shape[:2]
    assert w <= 1024 and h <= 1024, f"texture {name} is larger than 1024"
    img = bpy.data.images.new(name, w, h, alpha=True)
    if data:
        img.colorspace_settings.name = "Non-Color"
    flipped = np.ascontiguousarray(pixels[::-1].astype(np.float32))
    img.pixels.foreach_set(flipped.ravel())
    img.file_format = "PNG"
    img.pack()
    return img


# ---- meshes --------------------------------------------------------------------------------------

class Mesh:
    """A mesh under construction in game space: vertices, faces with a material and per-corner UVs."""

    def __init__(self):
        self.verts = []
        self.faces = []  # (vertex indices, uvs, material name, smooth)

    def vert(self, p):
        self.verts.append((float(p[0]), float(p[1]), float(p[2])))
        return len(self.verts) - 1

    def face(self, idx, material, uvs=None, smooth=True):
        if uvs is None:
            uvs = project_uv([self.verts[i] for i in idx])
        self.faces.append((list(idx), [tuple(map(float, uv)) for uv in uvs], material, smooth))

    def extend(self, other):
        base = len(self.verts)
        self.verts.extend(other.verts)
        for idx, uvs, mat, smooth in other.faces:
            self.faces.append(([i + base for i in idx], uvs, mat, smooth))

    def transformed(self, fn):
        out = Mesh()
        out.verts = [tuple(fn(v)) for v in self.verts]
        out.faces = list(self.faces)
        return out

    def triangles(self):
        return sum(len(f[0]) - 2 for f in self.faces)

    def bounds(self):
        a = np.array(self.verts)
        return a.min(axis=0), a.max(axis=0)


def project_uv(points, scale=1.0):
    """World-unit UVs for a flat face: projected on the plane its normal points most along."""
    p = np.array(points)
    n = np.zeros(3)
    for i in range(len(p)):
        n += np.cross(p[i] - p[0], p[(i + 1) % len(p)] - p[0])
    axis = int(np.argmax(np.abs(n)))
    if axis == 0:
        uv = p[:, [2, 1]] * [math.copysign(1, -n[0]), 1]
    elif axis == 1:
        uv = p[:, [0, 2]]
    else:
        uv = p[:, [0, 1]] * [math.copysign(1, n[2]), 1]
    return [tuple(x) for x in uv * scale]


def to_object(name, mesh, materials, parent=None, position=(0, 0, 0), auto_smooth=40.0, extras=None):
    """A Blender object holding `mesh` (game space, relative to `position`)."""
    me = bpy.data.meshes.new(name)
    bm = bmesh.new()
    uv_layer = bm.loops.layers.uv.new("UVMap")
    bverts = [bm.verts.new(to_blender(v)) for v in mesh.verts]
    bm.verts.ensure_lookup_table()
    slots = []
    for idx, uvs, mat, smooth in mesh.faces:
        # the mirror in to_blender turns faces inside out: wind them the other way
        idx, uvs = idx[::-1], uvs[::-1]
        try:
            f = bm.faces.new([bverts[i] for i in idx])
        except ValueError:
            continue  # a duplicate face: skipped rather than doubled
        if mat not in slots:
            slots.append(mat)
        f.material_index = slots.index(mat)
        f.smooth = smooth
        for loop, uv in zip(f.loops, uvs):
            loop[uv_layer].uv = uv
    ngons = [f for f in bm.faces if len(f.verts) > 4]
    if ngons:  # tangents (for normal maps) need triangles or quads
        bmesh.ops.triangulate(bm, faces=ngons)
    bm.normal_update()
    bm.to_mesh(me)
    bm.free()
    for mat in slots:
        me.materials.append(materials[mat] if isinstance(materials, dict) else mat)
    me.use_auto_smooth = True
    me.auto_smooth_angle = math.radians(auto_smooth)
    obj = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(obj)
    if parent is not None:
        obj.parent = parent
    obj.location = to_blender(position)
    for key, value in (extras or {}).items():
        obj[key] = value
    return obj


# ---- shapes (all in game space) ------------------------------------------------------------------

def box(mesh, center, size, material, uv_scale=1.0, faces="all", smooth=False):
    """An axis-aligned box; `faces` may leave some sides out ("-y" drops the bottom)."""
    cx, cy, cz = center
    hx, hy, hz = (s / 2 for s in size)
    corners = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    idx = [mesh.vert(c) for c in corners]
    # corner index = (sx>0)*4 + (sy>0)*2 + (sz>0)
    quads = {
        "-x": (0, 1, 3, 2), "+x": (4, 6, 7, 5),
        "-y": (0, 2, 6, 4), "+y": (1, 5, 7, 3),
        "-z": (0, 4, 5, 1), "+z": (2, 3, 7, 6),
    }
    for key, q in quads.items():
        if faces != "all" and key in faces:
            continue
        pts = [mesh.verts[idx[i]] for i in q]
        mesh.face([idx[i] for i in q], material, project_uv(pts, uv_scale), smooth)


def rounded_box(mesh, center, size, radius, material, segments=2, uv_scale=1.0):
    """A box with rounded edges and corners (a superellipsoid-like cube made of a subdivided grid)."""
    cx, cy, cz = center
    h = np.array(size) / 2
    r = min(radius, *(h * 0.99))
    n = max(1, segments)
    # Grid along each axis: the two rounded ends and the flat middle.
    def stations(half):
        inner = half - r
        ts = [-half + r - r * math.cos(math.pi / 2 * k / n) for k in range(n)]
        return ts + [-inner, inner] + [-t for t in reversed(ts)] if inner > 1e-6 else ts + [0.0] + [-t for t in reversed(ts)]

    def clampdir(p):
        # Push a point of the box surface onto the rounded shape.
        inner = h - r
        q = np.clip(p, -inner, inner)
        d = p - q
        ln = np.linalg.norm(d)
        if ln < 1e-9:
            return p
        return q + d / ln * r

    grids = [stations(h[i]) for i in range(3)]
    # Build the six faces as grids and round them.
    def face_grid(axis, sign):
        a, b = [i for i in range(3) if i != axis]
        ga, gb = grids[a], grids[b]
        ids = []
        for i, ta in enumerate(ga):
            row = []
            for j, tb in enumerate(gb):
                p = np.zeros(3)
                p[axis] = sign * h[axis]
                p[a] = ta
                p[b] = tb
                q = clampdir(p)
                row.append(mesh.vert((q[0] + cx, q[1] + cy, q[2] + cz)))
            ids.append(row)
        for i in range(len(ga) - 1):
            for j in range(len(gb) - 1):
                quad = [ids[i][j], ids[i + 1][j], ids[i + 1][j + 1], ids[i][j + 1]]
                # outward winding
                pa = np.array(mesh.verts[quad[1]]) - np.array(mesh.verts[quad[0]])
                pb = np.array(mesh.verts[quad[3]]) - np.array(mesh.verts[quad[0]])
                nrm = np.cross(pa, pb)
                if nrm[axis] * sign < 0:
                    quad = quad[::-1]
                pts = [mesh.verts[k] for k in quad]
                mesh.face(quad, material, project_uv(pts, uv_scale), True)

    for axis in range(3):
        for sign in (-1, 1):
            face_grid(axis, sign)
    return mesh


def weld(mesh, eps=1e-5):
    """Merges vertices that coincide (the rounded box's faces share their borders)."""
    key = {}
    remap = []
    verts = []
    for v in mesh.verts:
        k = tuple(round(c / eps) for c in v)
        if k not in key:
            key[k] = len(verts)
            verts.append(v)
        remap.append(key[k])
    faces = []
    for idx, uvs, mat, smooth in mesh.faces:
        new = []
        new_uv = []
        for i, uv in zip(idx, uvs):
            j = remap[i]
            if j not in new:
                new.append(j)
                new_uv.append(uv)
        if len(new) >= 3:
            faces.append((new, new_uv, mat, smooth))
    mesh.verts = verts
    mesh.faces = faces
    return mesh


def loft(mesh, rings, material, closed=True, cap_start=False, cap_end=False, u_scale=1.0, v_scale=1.0,
         materials_fn=None, smooth=True):
    """Skins a list of rings (each a list of game-space points, same count) into quads.

    UVs: u runs along each ring by distance, v along the loft by distance, both in metres × scale.
    `materials_fn(ring_index, point_index)` may give a face its own material.
    """
    count = len(rings[0])
    ids = [[mesh.vert(p) for p in ring] for ring in rings]
    arr = [np.array(r) for r in rings]
    # distances
    vdist = [0.0]
    for k in range(1, len(rings)):
        vdist.append(vdist[-1] + float(np.mean(np.linalg.norm(arr[k] - arr[k - 1], axis=1))))
    udists = []
    for r in arr:
        seg = np.linalg.norm(np.roll(r, -1, axis=0) - r, axis=1)
        if not closed:
            seg = seg[:-1]
        udists.append(np.concatenate([[0.0], np.cumsum(seg)]))
    last = count if closed else count - 1
    for k in range(len(rings) - 1):
        for i in range(last):
            j = (i + 1) % count
            mat = materials_fn(k, i) if materials_fn else material
            quad = [ids[k][i], ids[k][j], ids[k + 1][j], ids[k + 1][i]]
            uvs = [(udists[k][i] * u_scale, vdist[k] * v_scale), (udists[k][i + 1] * u_scale, vdist[k] * v_scale),
                   (udists[k + 1][i + 1] * u_scale, vdist[k + 1] * v_scale),
                   (udists[k + 1][i] * u_scale, vdist[k + 1] * v_scale)]
            mesh.face(quad, mat, uvs, smooth)
    for which, flag in ((0, cap_start), (-1, cap_end)):
        if not flag:
            continue
        ring = rings[which]
        c = np.mean(np.array(ring), axis=0)
        ci = mesh.vert(c)
        rid = ids[which]
        for i in range(count if closed else count - 1):
            j = (i + 1) % count
            tri = [rid[i], rid[j], ci] if which == -1 else [rid[j], rid[i], ci]
            pts = [mesh.verts[t] for t in tri]
            mesh.face(tri, material, project_uv(pts, u_scale), smooth)
    return ids


def lathe_x(mesh, profile, segments, material, x_sign=1.0, u_scale=1.0, v_scale=1.0, materials=None,
            smooth=True, phase=0.0):
    """Revolves a profile of (x, radius) points about the X axis (the axle of a wheel).

    `materials` may give a material per profile segment. UVs: u round the axle, v along the profile.
    """
    rings = []
    for x, r in profile:
        ring = []
        for s in range(segments + 1):
            a = 2 * math.pi * s / segments + phase
            ring.append((x * x_sign, r * math.cos(a), r * math.sin(a)))
        rings.append(ring)
    ids = [[mesh.vert(p) for p in ring] for ring in rings]
    vd = [0.0]
    for k in range(1, len(profile)):
        vd.append(vd[-1] + math.dist(profile[k], profile[k - 1]))
    for k in range(len(rings) - 1):
        mat = materials[k] if materials else material
        for s in range(segments):
            quad = [ids[k][s], ids[k + 1][s], ids[k + 1][s + 1], ids[k][s + 1]]
            if x_sign < 0:
                quad = quad[::-1]
            uvs = [(s / segments * u_scale, vd[k] * v_scale), (s / segments * u_scale, vd[k + 1] * v_scale),
                   ((s + 1) / segments * u_scale, vd[k + 1] * v_scale), ((s + 1) / segments * u_scale, vd[k] * v_scale)]
            if x_sign < 0:
                uvs = uvs[::-1]
            mesh.face(quad, mat, uvs, smooth)
    return ids


def cylinder(mesh, a, b, radius, segments, material, caps=True, smooth=True, radius_b=None):
    """A round tube from point a to point b (game space), optionally capped."""
    a = np.array(a, dtype=float)
    b = np.array(b, dtype=float)
    axis = b - a
    length = np.linalg.norm(axis)
    if length < 1e-9:
        return
    d = axis / length
    helper = np.array([0, 1, 0]) if abs(d[1]) < 0.9 else np.array([1, 0, 0])
    u = np.cross(d, helper)
    u /= np.linalg.norm(u)
    v = np.cross(d, u)
    rb = radius if radius_b is None else radius_b
    rings = []
    for centre, r in ((a, radius), (b, rb)):
        rings.append([tuple(centre + r * (math.cos(2 * math.pi * s / segments) * u + math.sin(2 * math.pi * s / segments) * v))
                      for s in range(segments)])
    loft(mesh, rings, material, closed=True, cap_start=caps, cap_end=caps, smooth=smooth)


def polygon_prism(mesh, outline, y0, y1, material, top_material=None, uv_scale=1.0, side_material=None):
    """A vertical prism over an outline of (x, z) points (counter-clockwise seen from above)."""
    n = len(outline)
    bottom = [mesh.vert((x, y0, z)) for x, z in outline]
    top = [mesh.vert((x, y1, z)) for x, z in outline]
    side = side_material or material
    for i in range(n):
        j = (i + 1) % n
        quad = [bottom[i], bottom[j], top[j], top[i]]
        mesh.face(quad, side, project_uv([mesh.verts[k] for k in quad], uv_scale), False)
    mesh.face(top[::-1], top_material or material, project_uv([mesh.verts[k] for k in top[::-1]], uv_scale), False)
    mesh.face(bottom, material, project_uv([mesh.verts[k] for k in bottom], uv_scale), False)


# ---- export --------------------------------------------------------------------------------------

def export_glb(path, tangents=False):
    """Writes every object of the scene to one .glb."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    for obj in bpy.context.scene.objects:
        obj.select_set(True)
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", use_selection=True, export_apply=True, export_extras=True,
        export_yup=True, export_tangents=tangents, export_cameras=False, export_lights=False,
        export_animations=False, export_skins=False, export_morph=False, export_image_format="AUTO")
