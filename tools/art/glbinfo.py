#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
"""Reads what the art checks compare from .glb files, without Blender: per mesh node its vertex and
triangle counts and bounds (from the accessors' min/max), node names, materials and image sizes.

    python3 tools/art/glbinfo.py FILE.glb ...      prints a summary of each file
"""

import json
import struct
import sys


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF" or version != 2 or length != len(data):
        raise ValueError(f"{path}: not a glTF 2.0 binary file")
    chunk_len, chunk_type = struct.unpack_from("<I4s", data, 12)
    if chunk_type != b"JSON":
        raise ValueError(f"{path}: the first chunk is not JSON")
    doc = json.loads(data[20:20 + chunk_len])
    return doc


def summary(path):
    doc = read(path)
    acc = doc.get("accessors", [])
    nodes = doc.get("nodes", [])
    meshes = doc.get("meshes", [])
    out = {"nodes": sorted(n.get("name", "") for n in nodes), "meshes": {}, "materials":
           sorted(m.get("name", "") for m in doc.get("materials", [])), "images": len(doc.get("images", []))}
    for n in nodes:
        if "mesh" not in n:
            continue
        verts = 0
        tris = 0
        lo = [float("inf")] * 3
        hi = [float("-inf")] * 3
        for prim in meshes[n["mesh"]]["primitives"]:
            pos = acc[prim["attributes"]["POSITION"]]
            verts += pos["count"]
            tris += (acc[prim["indices"]]["count"] if "indices" in prim else pos["count"]) // 3
            lo = [min(a, b) for a, b in zip(lo, pos["min"])]
            hi = [max(a, b) for a, b in zip(hi, pos["max"])]
        out["meshes"][n.get("name", "")] = {"vertices": verts, "triangles": tris, "min": lo, "max": hi}
    return out


if __name__ == "__main__":
    for p in sys.argv[1:]:
        s = summary(p)
        tris = sum(m["triangles"] for m in s["meshes"].values())
        print(f"{p}: {len(s['nodes'])} nodes, {len(s['meshes'])} meshes, {tris} triangles, "
              f"{len(s['materials'])} materials, {s['images']} images")
