#!/usr/bin/env python3
"""Turns a recording of a scripted run (scene_record's file: what the game's renderer was given
each frame) into a project for Godot 3 that draws the same frames: the same meshes vertex for
vertex, every body where it was in each frame, the terrain with its baked maps, the camera's
path, the light, fog and sky, and the interface's quads on a UI layer.
Usage: record_to_godot.py [--content DIR] RECORD OUT_DIR

Mirroring z takes the game's left-handed world into Godot's right-handed one (see
menu_to_godot.py): a world matrix M becomes S M S with S = diag(1, 1, -1), and a mesh's vertices
and normals are mirrored in its own frame.
"""
import argparse
import base64
import math
import os
import sys

from menu_to_godot import HERE, ContentError, Converter, load_json, table, write_project


def mirror_matrix(m):
    """Twelve numbers, the basis columns then the origin, as S M S."""
    out = []
    for c in range(4):
        col = m[3 * c:3 * c + 3]
        k = -1.0 if c == 2 else 1.0
        out += [col[0] * k, col[1] * k, -col[2] * k]
    return out


def mirror_mesh(vertices, normals, uvs, indices):
    # The picture is the same, so each triangle keeps its turn on screen: the game's renderer
    # and Godot both take clockwise on screen as the front.
    flip = lambda flat: [-v if i % 3 == 2 else v for i, v in enumerate(flat)]
    return {"vertices": flip(vertices), "normals": flip(normals), "uvs": uvs, "indices": list(indices)}


def terrain_mesh(t, where):
    """The grid the game's renderer builds from the heights, with its normals and uvs."""
    res = int(t["resolution"])
    heights = t["heights"]
    if res < 2 or len(heights) != res * res:
        raise ContentError(f"{where}: {len(heights)} heights for a terrain of {res} by {res}")
    sx, _, sz = t["size"]
    ox, oy, oz = t["origin"]
    dx, dz = sx / (res - 1), sz / (res - 1)
    h = lambda x, z: heights[min(max(z, 0), res - 1) * res + min(max(x, 0), res - 1)]
    vertices, normals, uvs, indices = [], [], [], []
    for z in range(res):
        for x in range(res):
            n = [(h(x - 1, z) - h(x + 1, z)) / (2 * dx), 1.0, (h(x, z - 1) - h(x, z + 1)) / (2 * dz)]
            length = math.sqrt(sum(c * c for c in n))
            vertices += [ox + x * dx, oy + h(x, z), oz + z * dz]
            normals += [c / length for c in n]
            uvs += [x / (res - 1), z / (res - 1)]
    for z in range(res - 1):
        for x in range(res - 1):
            a = z * res + x
            b, c = a + 1, a + res
            indices += [a, c, b, b, c, c + 1]
    mesh = mirror_mesh(vertices, normals, uvs, indices)
    for key in ("tiling", "mapSize", "colour", "slots", "detailSize", "detail"):
        if key not in t:
            raise ContentError(f"{where}: no \"{key}\"")
        mesh[key] = t[key]
    return mesh


def rgba(text, size, where):
    if not isinstance(size, int) or size < 1 or not isinstance(text, str):
        raise ContentError(f"{where}: expected a size and its RGBA pixels")
    try:
        data = base64.b64decode(text, validate=True)
    except (ValueError, TypeError):
        raise ContentError(f"{where}: not base64")
    if len(data) != size * size * 4:
        raise ContentError(f"{where}: {len(data)} bytes for {size} by {size} RGBA")
    return text


def field(obj, key, where, kind=list):
    if not isinstance(obj, dict) or key not in obj:
        raise ContentError(f"{where}: no \"{key}\"")
    if not isinstance(obj[key], kind):
        raise ContentError(f"{where}.{key}: expected {'a list' if kind is list else 'an object'}")
    return obj[key]


def convert(record, file, content):
    """The Godot side's scene from a recording; ContentError names the file and the place."""
    table(record, file)
    size = field(record, "size", file)
    if len(size) != 2 or not all(isinstance(v, int) and v > 0 for v in size):
        raise ContentError(f"{file}: size: expected [width, height]")
    meshes = []
    for i, m in enumerate(field(record, "meshes", file)):
        where = f"{file}: meshes[{i}]"
        v, n, uv, idx = (field(m, k, where) for k in ("vertices", "normals", "uvs", "indices"))
        count = len(v) // 3
        if len(v) % 3 or len(n) != len(v) or (uv and len(uv) != 2 * count):
            raise ContentError(f"{where} ({m.get('name', '?')}): {len(v)} position, {len(n)} normal and {len(uv)} uv numbers do not match")
        if len(idx) % 3 or any(not isinstance(k, int) or k < 0 or k >= count for k in idx):
            raise ContentError(f"{where} ({m.get('name', '?')}): the triangles' indices must come in threes below {count}")
        meshes.append(mirror_mesh(v, n, uv, idx))
    textures = [{"size": t.get("size"), "rgba": rgba(t.get("rgba"), t.get("size"), f"{file}: textures[{i}]")}
                for i, t in enumerate(field(record, "textures", file))]
    looks = field(record, "looks", file)
    for i, look in enumerate(looks):
        if "texture" in look and not 0 <= look["texture"] < len(textures):
            raise ContentError(f"{file}: looks[{i}]: no texture {look['texture']}")
    frames, alive, icons = [], {}, Converter(content, tuple(size))
    for f, frame in enumerate(field(record, "frames", file)):
        where = f"{file}: frames[{f}]"
        cam = field(frame, "camera", where, dict)
        out = {"camera": {"transform": mirror_matrix(field(cam, "transform", where + ".camera")),
                          "fov": cam.get("fov", 60), "near": cam.get("near", 0.1), "far": cam.get("far", 1000)},
               "items": [], "gone": frame.get("gone", [])}
        for j, item in enumerate(field(frame, "items", where)):
            if (not isinstance(item, list) or len(item) != 4 or not all(isinstance(k, int) for k in item[1:3])
                    or not 0 <= item[1] < len(meshes) or not 0 <= item[2] < len(looks) or len(item[3]) != 12):
                raise ContentError(f"{where}.items[{j}]: expected [body, mesh, look, 12 numbers]")
            out["items"].append([str(item[0]), item[1], item[2], mirror_matrix(item[3])])
            alive[item[0]] = item[1]
        for key in out["gone"]:
            alive.pop(key, None)
        out["gone"] = [str(k) for k in out["gone"]]
        if "quads" in frame:
            out["quads"] = []
            for j, q in enumerate(field(frame, "quads", where)):
                if not isinstance(q, list) or len(q) != 13:
                    raise ContentError(f"{where}.quads[{j}]: expected a centre, two half sides and a colour, 13 numbers")
                out["quads"].append([v * (-1 if k in (2, 5, 8) else 1) for k, v in enumerate(q)])
        if "ui" in frame:
            out["ui"] = frame["ui"]
            for j, u in enumerate(frame["ui"]):
                if u.get("kind") == "icon":
                    icons.icon(u.get("icon"), f"{where}.ui[{j}]")
        frames.append(out)
    if not frames:
        raise ContentError(f"{file}: frames: none recorded")
    light = field(record, "light", file, dict)
    towards = field(light, "towards", file + ": light")
    scene = {"size": size, "sky": record.get("sky"), "fog": record.get("fog"), "ambient": record.get("ambient"),
             "light": {"travel": [-towards[0], -towards[1], towards[2]], "color": light.get("color", [1, 1, 1, 1])},
             "meshes": meshes, "looks": looks, "textures": textures, "frames": frames, "icons": icons.icons,
             "objects": [], "ui": [], "clips": {}}
    if "terrain" in record:
        scene["terrain"] = terrain_mesh(field(record, "terrain", file, dict), file + ": terrain")
    bodies = sum(len(meshes[m]["indices"]) // 3 for m in alive.values())
    ground = len(scene["terrain"]["indices"]) // 3 if "terrain" in scene else 0
    return scene, {"frames": len(frames), "bodies": len(alive), "triangles": bodies + ground, "terrain": ground}


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("record", help="what scene_record wrote")
    ap.add_argument("out", help="the project folder to write (its scene.json is replaced)")
    ap.add_argument("--content", default=os.path.join(HERE, "..", "..", "content"), help="for the icons' shapes")
    args = ap.parse_args(argv)
    try:
        scene, counts = convert(load_json(args.record), args.record, args.content)
    except ContentError as e:
        print(f"record_to_godot: {e}", file=sys.stderr)
        return 2
    except (TypeError, KeyError, IndexError, AttributeError) as e:
        # A field of the wrong kind deeper than the checks above look.
        print(f"record_to_godot: {args.record}: not a recording as scene_record writes them ({type(e).__name__}: {e})",
              file=sys.stderr)
        return 2
    write_project(args.out, scene, args.content)
    print(f"record_to_godot: {counts['frames']} frames; at the last, {counts['bodies']} bodies and the terrain, "
          f"{counts['triangles']} triangles ({counts['terrain']} the terrain's) -> {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
