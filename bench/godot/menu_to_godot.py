#!/usr/bin/env python3
"""Turns one of the game's scenes (the menu by default) into a project for Godot 3, so that the
same scene can be timed on a general engine: the same primitive meshes with the same segment
counts, placements, colours, light, camera, fog, the buttons as a UI layer and the clips that
play by themselves. Usage: menu_to_godot.py [--content DIR] [--scene NAME] [--size WxH] OUT_DIR

The game's world is left-handed (the camera looks along +z); Godot's is right-handed (it looks
along -z). Mirroring z keeps the picture: positions become (x, y, -z), Euler angles, applied in
the same y-x-z order by both, become (-x, -y, z).
"""
import argparse
import json
import math
import os
import shutil
import sys

# Slices and stacks of the engine's round primitives, full and the two lighter levels.
DETAIL = {"": (24, 16), "_medium": (12, 8), "_low": (8, 6)}
ROUND = ("sphere", "capsule", "cylinder", "cone")
FLAT = {"box": ("box", 1), "box_fine": ("box", 8), "plane": ("plane", 10), "grid": ("plane", 40)}
REFERENCE_MM = (120.0, 70.0)  # the long and short sides every screen offers
HERE = os.path.dirname(os.path.abspath(__file__))


class ContentError(Exception):
    pass


def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        raise ContentError(f"{path}: cannot read: {e.strerror}")
    except json.JSONDecodeError as e:
        raise ContentError(f"{path}: line {e.lineno}, column {e.colno}: {e.msg}")


def colour(value, where):
    if isinstance(value, str) and len(value) == 7 and value.startswith("#"):
        try:
            return [int(value[i:i + 2], 16) / 255.0 for i in (1, 3, 5)] + [1.0]
        except ValueError:
            pass
    elif isinstance(value, list) and len(value) in (3, 4) and all(isinstance(v, (int, float)) for v in value):
        return [float(v) for v in value] + ([1.0] if len(value) == 3 else [])
    raise ContentError(f"{where}: a colour must be \"#rrggbb\" or [r, g, b(, a)], not {json.dumps(value)}")


def number(value, default, where):
    if value is None:
        return float(default)
    if isinstance(value, (int, float)) and not isinstance(value, bool) and math.isfinite(value):
        return float(value)
    raise ContentError(f"{where}: expected a number, not {json.dumps(value)}")


def table(value, where):
    if not isinstance(value, dict):
        raise ContentError(f"{where}: expected a JSON object")
    return value


def items(value, where):
    if value is None:
        return []
    if not isinstance(value, list):
        raise ContentError(f"{where}: expected a list")
    return value


def vec3(value, default, where):
    if value is None and default is not None:
        return list(default)
    if isinstance(value, list) and len(value) == 3 and all(isinstance(v, (int, float)) for v in value):
        return [float(v) for v in value]
    raise ContentError(f"{where}: expected [x, y, z], not {json.dumps(value)}")


def vec2(value, default, where):
    if value is None:
        return list(default)
    if isinstance(value, list) and len(value) == 2 and all(isinstance(v, (int, float)) for v in value):
        return [float(v) for v in value]
    raise ContentError(f"{where}: expected [x, y], not {json.dumps(value)}")


def mirror_pos(p):
    return [p[0], p[1], -p[2]]


def mirror_euler(e):
    return [-e[0], -e[1], e[2]]


def mesh_of(name, where):
    if name in FLAT:
        kind, cells = FLAT[name]
        return {"kind": kind, "cells": cells}
    for base in ROUND:
        for suffix, (slices, stacks) in DETAIL.items():
            if name == base + suffix:
                return {"kind": base, "slices": slices, "stacks": stacks}
    raise ContentError(f"{where}: unknown mesh '{name}'")


class Converter:
    def __init__(self, content, size):
        self.content = content
        self.width, self.height = size
        self.mm = min(min(size) / REFERENCE_MM[1], max(size) / REFERENCE_MM[0])
        self.icons = {}
        self.clips = {}
        self.counts = {}
        self.ui = []
        self.camera = None
        self.light = None

    def asset(self, folder, name, where):
        if not isinstance(name, str) or not name:
            raise ContentError(f"{where}: expected the name of an asset in {folder}/, not {json.dumps(name)}")
        file = os.path.join(folder, name + ".json")
        return table(load_json(os.path.join(self.content, file)), file), file

    def material(self, value, where):
        if isinstance(value, str):
            value, where = self.asset("materials", value, where)
        if not isinstance(value, dict):
            raise ContentError(f"{where}: a material is a name or an object")
        if "mainTexture" in value:
            # Left out, so the figure compares a little less work on Godot's side than ours.
            print(f"menu_to_godot: {where}: its main texture is left out", file=sys.stderr)
        return {"color": colour(value.get("color", [1, 1, 1]), where + ": color"),
                "unlit": value.get("shader") == "Unlit"}

    def icon(self, name, where):
        if name not in self.icons:
            data, file = self.asset("icons", name, where)
            shapes = []
            for i, s in enumerate(items(data.get("shapes"), file + ": shapes")):
                place = f"{file}: shapes[{i}]"
                table(s, place)
                shape = {k: s[k] for k in ("circle", "ellipse", "rect", "polygon", "line", "radius", "width") if k in s}
                for k in ("fill", "stroke"):
                    if k in s:
                        shape[k] = colour(s[k], f"{place}: {k}")
                if "fill" not in s and "stroke" not in s:
                    shape["fill"] = [1, 1, 1, 1]
                shapes.append(shape)
            self.icons[name] = {"view": vec2(data.get("view"), (100, 100), file + ": view"), "shapes": shapes}
        return name

    def clip(self, clips, name, where):
        # playAutomatically names a clip of the list by its last path part.
        for c in items(clips, where + ".clips"):
            if c == name or c.split("/")[-1] == name:
                if c not in self.clips:
                    data, file = self.asset("animations", c, where)
                    tracks = []
                    for i, t in enumerate(items(data.get("tracks"), file + ": tracks")):
                        table(t, f"{file}: tracks[{i}]")
                        track = {"path": t.get("path", ""), "times": t.get("times", [])}
                        for key, fix in (("positions", mirror_pos), ("eulers", mirror_euler), ("scales", list)):
                            if key in t:
                                track[key] = [fix(vec3(v, None, f"{file}: tracks[{i}].{key}")) for v in t[key]]
                        tracks.append(track)
                    self.clips[c] = {"length": number(data.get("length"), 1, file + ": length"), "loop": bool(data.get("loop", False)),
                                     "tracks": tracks}
                return c
        raise ContentError(f"{where}: playAutomatically '{name}' is not one of its clips")

    def resolve(self, obj, where, depth=0):
        """The object with its includes merged in: the template root's components and children
        are added to the object's own."""
        if depth > 64:
            raise ContentError(f"{where}: includes nest too deep")
        if not isinstance(obj, dict):
            raise ContentError(f"{where}: an object must be a JSON object")
        components = list(items(obj.get("components"), where + ": components"))
        children = list(items(obj.get("children"), where + ": children"))
        if "include" in obj:
            data, file = self.asset("templates", obj["include"], where + ": include")
            root = self.resolve(data.get("object"), file + ": object", depth + 1)
            components += root["components"]
            children += root["children"]
        return dict(obj, components=components, children=children)

    def node(self, obj, where, parent_rect, active):
        obj = self.resolve(obj, where)
        name = str(obj.get("name", "object"))
        here = f"{where}/{name}" if where else name
        active = active and obj.get("active", True) is not False
        n = {"name": name, "visible": obj.get("active", True) is not False,
             "position": mirror_pos(vec3(obj.get("position"), (0, 0, 0), here + ": position")),
             "rotation": mirror_euler(vec3(obj.get("rotation"), (0, 0, 0), here + ": rotation")),
             "scale": vec3(obj.get("scale"), (1, 1, 1), here + ": scale")}
        comps = {}
        for c in obj["components"]:
            if not isinstance(c, dict) or not isinstance(c.get("type"), str):
                raise ContentError(f"{here}: a component needs a \"type\"")
            comps.setdefault(c["type"], c)
        if "MeshFilter" in comps and "MeshRenderer" in comps and comps["MeshRenderer"].get("enabled", True):
            n["mesh"] = mesh_of(comps["MeshFilter"].get("mesh"), here + ": MeshFilter.mesh")
            n["material"] = self.material(comps["MeshRenderer"].get("material", {}), here + ": MeshRenderer.material")
            self.counts[comps["MeshFilter"]["mesh"]] = self.counts.get(comps["MeshFilter"]["mesh"], 0) + 1
        if "Camera" in comps and obj.get("tag") == "MainCamera" and self.camera is None:
            c = comps["Camera"]
            self.camera = here
            n["camera"] = {"fov": number(c.get("fieldOfView"), 60, here + ": Camera.fieldOfView"),
                           "near": number(c.get("near"), 0.1, here + ": Camera.near"),
                           "far": number(c.get("far"), 1000, here + ": Camera.far")}
        if "Light" in comps and self.light is None and comps["Light"].get("enabled", True):
            c = comps["Light"]
            self.light = here
            n["light"] = {"color": colour(c.get("color", [1, 1, 1]), here + ": Light.color"),
                          "energy": number(c.get("intensity"), 1, here + ": Light.intensity")}
        if "Animation" in comps and comps["Animation"].get("playAutomatically"):
            c = comps["Animation"]
            n["clip"] = self.clip(c.get("clips", []), c["playAutomatically"], here + ": Animation")
        rect = parent_rect
        if "UiRect" in comps:
            rect = self.place(comps["UiRect"], parent_rect, here)
            if active:
                self.ui_items(comps, rect, here)
        n["children"] = [self.node(ch, here, rect, active) for ch in obj["children"]]
        return n

    def place(self, r, parent, here):
        anchor = vec2(r.get("anchor"), (0.5, 0.5), here + ": UiRect.anchor")
        pivot = vec2(r.get("pivot"), (0.5, 0.5), here + ": UiRect.pivot")
        offset = vec2(r.get("offset"), (0, 0), here + ": UiRect.offset")
        size = vec2(r.get("size"), (20, 20), here + ": UiRect.size")
        px, py, pw, ph = parent
        w = size[0] * self.mm if size[0] > 0 else pw
        h = size[1] * self.mm if size[1] > 0 else ph
        return (px + anchor[0] * pw + offset[0] * self.mm - pivot[0] * w,
                py + anchor[1] * ph + offset[1] * self.mm - pivot[1] * h, w, h)

    def ui_items(self, comps, rect, here):
        # The game's rectangles start at the bottom left; Godot's at the top left.
        x, y, w, h = rect
        top = [x, self.height - (y + h), w, h]
        image, button, text = comps.get("Image"), comps.get("Button"), comps.get("Text")
        if image and image.get("enabled", True):
            item = {"kind": "panel", "rect": top, "color": colour(image.get("color", [1, 1, 1]), here + ": Image.color"),
                    "roundness": 0.0 if w == self.width and h == self.height else 0.35}
            if image.get("sprite"):
                item.update(kind="icon", icon=self.icon(image["sprite"], here + ": Image.sprite"))
            self.ui.append(item)
        if button and button.get("enabled", True):
            interactable = button.get("interactable", True)
            if not image:
                c = colour(button.get("color", [1, 1, 1]), here + ": Button.color")
                self.ui.append({"kind": "panel", "rect": top, "roundness": 1.0,
                                "color": c if interactable else [0.7, 0.7, 0.7, c[3]]})
            if button.get("icon"):
                inset = 0.14
                self.ui.append({"kind": "icon", "icon": self.icon(button["icon"], here + ": Button.icon"),
                                "rect": [top[0] + w * inset, top[1] + h * inset, w * (1 - 2 * inset), h * (1 - 2 * inset)],
                                "color": [1, 1, 1, 1 if interactable else 0.5]})
        if text and text.get("enabled", True) and text.get("text"):
            self.ui.append({"kind": "label", "rect": top, "text": text["text"],
                            "color": colour(text.get("color", [0.1, 0.1, 0.1]), here + ": Text.color"),
                            "px": number(text.get("fontSize"), 10, here + ": Text.fontSize") * self.mm})

    def scene(self, name):
        data, file = self.asset("scenes", name, "scene")
        if not isinstance(data.get("objects"), list):
            raise ContentError(f"{file}: \"objects\" must be a list")
        screen = (0.0, 0.0, float(self.width), float(self.height))
        roots = [self.node(o, f"{file}: objects[{i}]", screen, True) for i, o in enumerate(data["objects"])]
        sky = data.get("sky")
        sky_colour = [0.55, 0.8, 1.0, 1.0]
        if sky is not None:
            m = sky if isinstance(sky, dict) else self.asset("materials", sky, file + ": sky")[0]
            tint = m.get("colors", {}).get("_Tint")
            sky_colour = colour(tint if tint is not None else m.get("color", [1, 1, 1]), file + ": sky")
        if self.camera is None:
            raise ContentError(f"{file}: no object tagged MainCamera with a Camera")
        return {"size": [self.width, self.height], "sky": sky_colour,
                "fog": colour(data.get("fog", [0.8, 0.9, 1]), file + ": fog"),
                "ambient": colour(data.get("ambient", [0.5, 0.5, 0.55]), file + ": ambient"),
                "objects": roots, "ui": self.ui, "icons": self.icons, "clips": self.clips}


def write_project(out, scene, content):
    """The Godot project's files beside the converted scene, and the game's font for its labels."""
    os.makedirs(out, exist_ok=True)
    for f in ("project.godot", "main.tscn", "main.gd", "ui_layer.gd"):
        shutil.copy(os.path.join(HERE, "project", f), os.path.join(out, f))
    font = os.path.join(content, "fonts", "digits.ttf")
    if os.path.exists(font):
        shutil.copy(font, os.path.join(out, "digits.ttf"))
    with open(os.path.join(out, "scene.json"), "w", encoding="utf-8") as f:
        json.dump(scene, f)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("out", help="the project folder to write (its scene.json is replaced)")
    ap.add_argument("--content", default=os.path.join(HERE, "..", "..", "content"))
    ap.add_argument("--scene", default="menu")
    ap.add_argument("--size", default="1280x720", help="window size the interface is laid out for")
    args = ap.parse_args(argv)
    try:
        w, h = (int(v) for v in args.size.split("x"))
        if w <= 0 or h <= 0:
            raise ValueError
    except ValueError:
        print(f"menu_to_godot: --size: expected WIDTHxHEIGHT, not '{args.size}'", file=sys.stderr)
        return 2
    conv = Converter(args.content, (w, h))
    try:
        scene = conv.scene(args.scene)
    except ContentError as e:
        print(f"menu_to_godot: {e}", file=sys.stderr)
        return 2
    write_project(args.out, scene, args.content)
    meshes = ", ".join(f"{k} {v}" for k, v in sorted(conv.counts.items()))
    print(f"menu_to_godot: {args.scene}: {sum(conv.counts.values())} meshes ({meshes}), "
          f"{len(conv.ui)} interface items, {len(conv.clips)} clips -> {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
