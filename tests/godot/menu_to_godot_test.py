"""The Godot converter of bench/godot: the converted scene shows the same picture (placements
through Godot's right-handed conventions), merges includes, lays the interface out from the top
left, keeps segment counts, and stops on bad content naming the file and the place."""
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TOOL = os.path.join(ROOT, "bench", "godot", "menu_to_godot.py")
sys.path.insert(0, os.path.dirname(TOOL))
import menu_to_godot  # noqa: E402


def rot(axis, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return {"x": [[1, 0, 0], [0, c, -s], [0, s, c]],
            "y": [[c, 0, s], [0, 1, 0], [-s, 0, c]],
            "z": [[c, -s, 0], [s, c, 0], [0, 0, 1]]}[axis]


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def basis(euler):
    # Both engines turn by y, then x, then z: R = Ry Rx Rz.
    return mul(mul(rot("y", euler[1]), rot("x", euler[0])), rot("z", euler[2]))


def on_screen(eye, euler, point, looks_along):
    """Where a point lands in front of a camera: (right, up) over depth."""
    b = basis(euler)
    d = [p - e for p, e in zip(point, eye)]
    axis = lambda i: [b[r][i] for r in range(3)]
    right, up, fwd = axis(0), axis(1), [looks_along * c for c in axis(2)]
    depth = sum(x * y for x, y in zip(d, fwd))
    return (sum(x * y for x, y in zip(d, right)) / depth, sum(x * y for x, y in zip(d, up)) / depth)


def write(root, files):
    for name, data in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(data if isinstance(data, str) else json.dumps(data))


CAMERA = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -8], "rotation": [6, 0, 0],
          "components": [{"type": "Camera", "fieldOfView": 50}]}


def mesh(name, mesh_name="sphere", **extra):
    return dict({"name": name, "components": [{"type": "MeshFilter", "mesh": mesh_name},
                                              {"type": "MeshRenderer", "material": {"color": "#ff0000"}}]}, **extra)


def convert(objects, extra_files=None, scene_extra=None):
    with tempfile.TemporaryDirectory() as content:
        write(content, dict({"scenes/s.json": dict({"objects": objects}, **(scene_extra or {}))}, **(extra_files or {})))
        return menu_to_godot.Converter(content, (1280, 720)).scene("s")


class Placement(unittest.TestCase):
    def test_a_point_lands_where_it_did(self):
        # Camera and point placed in the game's world; the converted camera must see the point
        # at the same place on screen, whatever the turns.
        cases = [((0, 2.2, -8), (6, 0, 0), (1, 0.5, 3)),
                 ((3, 1, -2), (20, 35, 0), (4, 2, 6)),
                 ((0, 0, 0), (-15, -60, 25), (-3, 1, 2)),
                 ((5, 4, 10), (30, 200, -40), (1, -2, 1))]
        for eye, euler, point in cases:
            with self.subTest(eye=eye, euler=euler):
                ours = on_screen(eye, euler, point, 1)
                theirs = on_screen(menu_to_godot.mirror_pos(list(eye)), menu_to_godot.mirror_euler(list(euler)),
                                   menu_to_godot.mirror_pos(list(point)), -1)
                self.assertAlmostEqual(ours[0], theirs[0], places=5)
                self.assertAlmostEqual(ours[1], theirs[1], places=5)

    def test_a_light_shines_the_same_way(self):
        # The game's light travels along its +z, Godot's along its -z.
        for euler in [(50, -30, 0), (90, 0, 0), (10, 120, 45)]:
            with self.subTest(euler=euler):
                ours = menu_to_godot.mirror_pos(apply(basis(euler), [0, 0, 1]))
                theirs = apply(basis(menu_to_godot.mirror_euler(list(euler))), [0, 0, -1])
                for a, b in zip(ours, theirs):
                    self.assertAlmostEqual(a, b, places=6)


class Conversion(unittest.TestCase):
    def test_includes_add_their_parts_to_the_object(self):
        files = {"templates/model.json": {"object": {"name": "ignored", "position": [9, 9, 9], "children": [
                     mesh("part", "cone"), {"name": "inner", "include": "leaf"}]}},
                 "templates/leaf.json": {"object": {"children": [mesh("leafpart", "box_fine")]}}}
        s = convert([CAMERA, {"name": "Thing", "include": "model", "position": [1, 2, 3], "children": [mesh("own")]}], files)
        thing = s["objects"][1]
        self.assertEqual(thing["position"], [1, 2, -3])
        self.assertEqual([c["name"] for c in thing["children"]], ["own", "part", "inner"])
        self.assertEqual(thing["children"][2]["children"][0]["mesh"], {"kind": "box", "cells": 8})

    def test_meshes_keep_their_segments(self):
        cases = [("sphere", {"kind": "sphere", "slices": 24, "stacks": 16}),
                 ("cylinder_medium", {"kind": "cylinder", "slices": 12, "stacks": 8}),
                 ("cone_low", {"kind": "cone", "slices": 8, "stacks": 6}),
                 ("box", {"kind": "box", "cells": 1}),
                 ("grid", {"kind": "plane", "cells": 40})]
        for name, expected in cases:
            with self.subTest(mesh=name):
                self.assertEqual(convert([CAMERA, mesh("m", name)])["objects"][1]["mesh"], expected)

    def test_materials_by_name_and_unlit(self):
        files = {"materials/glow.json": {"shader": "Unlit", "color": [0, 0, 1, 0.5]}}
        m = mesh("m")
        m["components"][1]["material"] = "glow"
        got = convert([CAMERA, m], files)["objects"][1]["material"]
        self.assertEqual(got, {"color": [0, 0, 1, 0.5], "unlit": True})

    def test_interface_from_the_top_left(self):
        mm = 720 / 70
        button = {"name": "Quit", "components": [
            {"type": "UiRect", "anchor": [1, 1], "pivot": [1, 1], "offset": [-4, -4], "size": [13, 13]},
            {"type": "Button", "color": "#ff0000", "icon": "i"}]}
        hidden = {"name": "Hidden", "active": False, "children": [
            {"name": "H", "components": [{"type": "UiRect"}, {"type": "Image"}]}]}
        files = {"icons/i.json": {"view": [100, 50], "shapes": [{"circle": [50, 25, 20]}]}}
        s = convert([CAMERA, {"name": "Canvas", "children": [button, hidden]}], files)
        plate, icon = s["ui"]  # nothing of the hidden branch
        x, y, w, h = plate["rect"]
        self.assertAlmostEqual(x, 1280 - 17 * mm, places=3)
        self.assertAlmostEqual(y, 4 * mm, places=3)
        self.assertAlmostEqual(w, 13 * mm, places=3)
        self.assertEqual(plate["roundness"], 1.0)
        self.assertAlmostEqual(icon["rect"][0], x + 0.14 * w, places=3)
        self.assertEqual(s["icons"]["i"]["shapes"][0]["fill"], [1, 1, 1, 1])  # neither fill nor stroke: white

    def test_clips_mirror_their_keys(self):
        files = {"animations/spin.json": {"length": 2, "loop": True, "tracks": [
            {"path": "", "times": [0, 2], "eulers": [[10, 20, 0], [10, 20, 360]], "positions": [[0, 0, 1], [0, 0, 2]]}]}}
        obj = {"name": "Spinner", "components": [{"type": "Animation", "clips": ["spin"], "playAutomatically": "spin"}]}
        s = convert([CAMERA, obj], files)
        self.assertEqual(s["objects"][1]["clip"], "spin")
        track = s["clips"]["spin"]["tracks"][0]
        self.assertEqual(track["eulers"], [[-10, -20, 0], [-10, -20, 360]])
        self.assertEqual(track["positions"], [[0, 0, -1], [0, 0, -2]])

    def test_the_shipped_menu_converts(self):
        with tempfile.TemporaryDirectory() as out:
            r = subprocess.run([sys.executable, TOOL, out], capture_output=True, text=True)
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(os.path.join(out, "scene.json"), encoding="utf-8") as f:
                scene = json.load(f)
            self.assertTrue(os.path.exists(os.path.join(out, "project.godot")))
        names = [o["name"] for o in scene["objects"]]
        self.assertIn("Main Camera", names)
        self.assertTrue(any(i["kind"] == "icon" for i in scene["ui"]))


class BadContent(unittest.TestCase):
    def test_errors_name_the_file_and_the_place(self):
        cases = [
            ("missing template", [CAMERA, {"name": "A", "include": "nothing"}], {}, "templates/nothing.json"),
            ("bad colour", [CAMERA, dict(mesh("B"), components=[{"type": "MeshFilter", "mesh": "box"},
                                                               {"type": "MeshRenderer", "material": {"color": "#12"}}])],
             {}, "objects[1]/B: MeshRenderer.material: color"),
            ("bad position", [CAMERA, {"name": "C", "position": [1, 2]}], {}, "objects[1]/C: position"),
            ("unknown mesh", [CAMERA, {"name": "P", "children": [mesh("D", "teapot")]}], {}, "objects[1]/P/D: MeshFilter.mesh"),
            ("clip not listed", [CAMERA, {"name": "E", "components": [{"type": "Animation", "clips": [], "playAutomatically": "x"}]}],
             {}, "objects[1]/E: Animation"),
            ("broken template", [CAMERA, {"name": "F", "include": "t"}], {"templates/t.json": "{\"object\": [}"},
             "templates/t.json: line 1"),
            ("no camera", [mesh("G")], {}, "no object tagged MainCamera"),
            ("icon not an object", [CAMERA, {"name": "H", "components": [{"type": "UiRect"}, {"type": "Image", "sprite": "i"}]}],
             {"icons/i.json": "[1, 2]"}, "icons/i.json: expected a JSON object"),
            ("children not a list", [CAMERA, {"name": "J", "children": "K"}], {}, "objects[1]: children: expected a list"),
            ("camera angle not a number", [dict(CAMERA, components=[{"type": "Camera", "fieldOfView": "wide"}])], {},
             "objects[0]/Main Camera: Camera.fieldOfView"),
        ]
        for what, objects, files, expected in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as content, tempfile.TemporaryDirectory() as out:
                write(content, dict({"scenes/s.json": {"objects": objects}}, **files))
                r = subprocess.run([sys.executable, TOOL, "--content", content, "--scene", "s", out],
                                   capture_output=True, text=True)
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn(expected, r.stderr)
                self.assertFalse(os.path.exists(os.path.join(out, "scene.json")))


if __name__ == "__main__":
    unittest.main()
