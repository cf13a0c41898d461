"""The player of recorded runs in bench/godot: a recorded frame shows the same picture in Godot
(bodies and camera through the mirror), the terrain is the renderer's grid, bodies come and go
as recorded, the interface's icons are read from the content, and a bad recording stops with the
file and the place. With the recorder's path as argument, the shipped drive is recorded and
converted too."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
TOOL = os.path.join(ROOT, "bench", "godot", "record_to_godot.py")
RECORDER = sys.argv.pop(1) if len(sys.argv) > 1 else None
sys.path.insert(0, os.path.dirname(TOOL))
import record_to_godot  # noqa: E402
from menu_to_godot import ContentError  # noqa: E402
from menu_to_godot_test import apply, basis, write  # noqa: E402


def matrix(euler, origin, scale=1.0):
    b = basis(euler)
    return [b[r][c] * scale for c in range(3) for r in range(3)] + list(origin)


def place(m, v):
    return [sum(m[3 * c + r] * v[c] for c in range(3)) + m[9 + r] for r in range(3)]


def on_screen(cam, point, looks_along):
    """(right, up) over depth of a point before a camera given by its world matrix."""
    d = [p - o for p, o in zip(point, cam[9:12])]
    right, up, fwd = cam[0:3], cam[3:6], [looks_along * c for c in cam[6:9]]
    depth = sum(x * y for x, y in zip(d, fwd))
    return (sum(x * y for x, y in zip(d, right)) / depth, sum(x * y for x, y in zip(d, up)) / depth)


TRIANGLE = {"name": "tri", "vertices": [0, 0, 0, 1, 0, 0, 0, 0, 1], "normals": [0, 1, 0] * 3, "uvs": [0, 0, 1, 0, 0, 1],
            "indices": [0, 2, 1]}
LOOK = {"color": [1, 0, 0, 1], "unlit": False, "specular": 0}
CAMERA = {"transform": matrix((10, 0, 0), (0, 2, -8)), "fov": 55, "near": 0.3, "far": 260}


def recording(frames, **extra):
    return dict({"size": [1280, 720], "sky": [0.5, 0.7, 1, 1], "fog": [1, 1, 1, 1], "ambient": [0.5, 0.5, 0.5, 1],
                 "light": {"towards": [0.3, 0.8, -0.5], "color": [1, 1, 1, 1]}, "meshes": [TRIANGLE], "looks": [LOOK],
                 "textures": [], "frames": frames}, **extra)


def convert(record, files=None):
    with tempfile.TemporaryDirectory() as content:
        write(content, files or {})
        return record_to_godot.convert(record, "rec.json", content)


class Mirror(unittest.TestCase):
    def test_a_body_lands_where_it_did(self):
        # A body's vertex, placed by its world matrix, seen by the camera: the converted body and
        # camera put it at the same place on screen.
        cases = [((6, 0, 0), (0, 2.2, -8), (0, 0, 0), (1, 0.5, 3), (0.3, 0.2, 0.1)),
                 ((20, 35, 0), (3, 1, -2), (0, 90, 0), (4, 2, 6), (1, 0, 0)),
                 ((-15, -60, 25), (0, 0, 0), (30, 10, -20), (-3, 1, 2), (0, 1, 1)),
                 ((30, 200, -40), (5, 4, 10), (0, 0, 45), (1, -2, 1), (0.5, -0.5, 2))]
        for cam_euler, eye, body_euler, body_at, vertex in cases:
            with self.subTest(camera=cam_euler, body=body_euler):
                cam, body = matrix(cam_euler, eye), matrix(body_euler, body_at, 0.5)
                mesh = record_to_godot.mirror_mesh(list(vertex), [0, 0, 1], [], [])
                ours = on_screen(cam, place(body, vertex), 1)
                theirs = on_screen(record_to_godot.mirror_matrix(cam),
                                   place(record_to_godot.mirror_matrix(body), mesh["vertices"]), -1)
                for a, b in zip(ours, theirs):
                    self.assertAlmostEqual(a, b, places=5)
                self.assertEqual(mesh["normals"], [0, 0, -1])

    def test_the_light_travels_the_same_way(self):
        scene, _ = convert(recording([{"camera": CAMERA, "items": []}]))
        # Towards the light (0.3, 0.8, -0.5) in the game: it travels down and along +z there,
        # which is Godot's -z.
        self.assertEqual(scene["light"]["travel"], [-0.3, -0.8, -0.5])


class Terrain(unittest.TestCase):
    def test_the_grid_of_the_renderer(self):
        t = {"origin": [10, 1, 20], "resolution": 3, "size": [4, 2, 4], "heights": [0, 0, 0, 0, 1, 0, 0, 0, 2],
             "tiling": 1, "mapSize": 1, "colour": "", "slots": "", "detailSize": 1, "detail": ""}
        g = record_to_godot.terrain_mesh(t, "rec.json: terrain")
        self.assertEqual(len(g["indices"]), 2 * 2 * 2 * 3)
        self.assertEqual(g["vertices"][3 * 4:3 * 5], [12, 2, -22])  # the middle sample, mirrored
        self.assertEqual(g["vertices"][3 * 8:3 * 9], [14, 3, -24])
        # Beside the hump the ground falls towards +x and rises towards the game's +z, which
        # is Godot's -z: the normal leans to +x and to Godot's +z.
        nx, ny, nz = g["normals"][3 * 5:3 * 6]
        self.assertGreater(nx, 0)
        self.assertGreater(nz, 0)
        self.assertGreater(ny, 0)
        self.assertEqual(g["uvs"][2 * 8:2 * 9], [1, 1])


class Playback(unittest.TestCase):
    def test_bodies_come_and_go_and_the_interface_reads_its_icons(self):
        files = {"icons/flor.json": {"view": [10, 10], "shapes": [{"circle": [5, 5, 4], "fill": "#ffcc00"}]}}
        body = matrix((0, 0, 0), (1, 2, 3))
        ui = [{"kind": "icon", "icon": "flor", "rect": [0, 0, 10, 10], "color": [1, 1, 1, 1]}]
        spot = [1, 2, 3, 0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0.4]
        frames = [{"camera": CAMERA, "items": [[7, 0, 0, body], [8, 0, 0, body]], "ui": ui, "quads": [spot]},
                  {"camera": CAMERA, "items": [], "gone": [7]}]
        scene, counts = convert(recording(frames), files)
        self.assertEqual(scene["frames"][0]["quads"], [[1, 2, -3, 0.5, 0, 0, 0, 0, -0.5, 0, 0, 0, 0.4]])
        self.assertNotIn("quads", scene["frames"][1])  # unchanged: drawn as before
        self.assertEqual([i[0] for i in scene["frames"][0]["items"]], ["7", "8"])
        self.assertEqual(scene["frames"][0]["items"][0][3][9:], [1, 2, -3])
        self.assertEqual(scene["frames"][1]["gone"], ["7"])
        self.assertEqual(scene["icons"]["flor"]["shapes"][0]["fill"], [1.0, 0.8, 0.0, 1.0])
        self.assertEqual((counts["bodies"], counts["triangles"]), (1, 1))


class BadRecordings(unittest.TestCase):
    def test_errors_name_the_file_and_the_place(self):
        frame = {"camera": CAMERA, "items": []}
        cases = [
            ("no frames", recording([]), "rec.json: frames: none recorded"),
            ("mesh numbers mismatch", recording([frame], meshes=[dict(TRIANGLE, normals=[0, 1, 0])]),
             "rec.json: meshes[0] (tri): 9 position, 3 normal"),
            ("index past the vertices", recording([frame], meshes=[dict(TRIANGLE, indices=[0, 1, 3])]),
             "rec.json: meshes[0] (tri): the triangles' indices"),
            ("item of no mesh", recording([frame, {"camera": CAMERA, "items": [[1, 4, 0, [0] * 12]]}]),
             "rec.json: frames[1].items[0]: expected [body, mesh, look, 12 numbers]"),
            ("short quad", recording([dict(frame, quads=[[0] * 12])]), "rec.json: frames[0].quads[0]: expected a centre"),
            ("item not a list", recording([{"camera": CAMERA, "items": [5]}]), "rec.json: frames[0].items[0]: expected"),
            ("frame without a camera", recording([{"items": []}]), "rec.json: frames[0]: no \"camera\""),
            ("texture not RGBA", recording([frame], textures=[{"size": 2, "rgba": "AAAA"}]),
             "rec.json: textures[0]: 3 bytes for 2 by 2 RGBA"),
            ("look of no texture", recording([frame], looks=[dict(LOOK, texture=0)]), "rec.json: looks[0]: no texture 0"),
            ("unknown icon", recording([dict(frame, ui=[{"kind": "icon", "icon": "nada"}])]), "icons/nada.json"),
            ("short heights", recording([frame], terrain={"origin": [0, 0, 0], "resolution": 3, "size": [1, 1, 1], "heights": [0]}),
             "rec.json: terrain: 1 heights for a terrain of 3 by 3"),
        ]
        for what, record, expected in cases:
            with self.subTest(what):
                with self.assertRaises(ContentError) as e:
                    convert(record)
                self.assertIn(expected, str(e.exception))

    def test_the_tool_stops_without_writing(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "rec.json")
            write(tmp, {"rec.json": "{\"frames\": [}"})
            r = subprocess.run([sys.executable, TOOL, path, os.path.join(tmp, "out")], capture_output=True, text=True)
            self.assertEqual(r.returncode, 2)
            self.assertIn("rec.json: line 1", r.stderr)
            self.assertFalse(os.path.exists(os.path.join(tmp, "out")))


@unittest.skipUnless(RECORDER, "the recorder's path was not given")
class ShippedDrive(unittest.TestCase):
    def test_the_drive_records_and_converts(self):
        with tempfile.TemporaryDirectory() as tmp:
            script, rec, out = (os.path.join(tmp, n) for n in ("drive.script", "drive.json", "project"))
            write(tmp, {"drive.script": "at 1.5 press BotonPlay1\nat 1.5 down forward\nat 1.5 down left\n"})
            r = subprocess.run([RECORDER, os.path.join(ROOT, "content"), "driving", script, "150", rec],
                               capture_output=True, text=True)
            self.assertEqual(r.returncode, 0, r.stderr)
            r = subprocess.run([sys.executable, TOOL, rec, out], capture_output=True, text=True)
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(os.path.join(out, "scene.json"), encoding="utf-8") as f:
                scene = json.load(f)
            self.assertTrue(os.path.exists(os.path.join(out, "digits.ttf")))
        self.assertEqual(len(scene["frames"]), 150)
        self.assertEqual(len(scene["terrain"]["indices"]) // 3, 64 * 64 * 2)
        # The tractor drives: the camera follows it across the field.
        first, last = scene["frames"][90]["camera"]["transform"], scene["frames"][-1]["camera"]["transform"]
        self.assertGreater(sum((a - b) ** 2 for a, b in zip(first[9:], last[9:])), 1)
        shown = [f["ui"] for f in scene["frames"] if "ui" in f][-1]
        self.assertTrue(any(u["kind"] == "icon" and u["icon"] for u in shown))
        self.assertTrue(any(u["kind"] == "label" for u in shown))


if __name__ == "__main__":
    unittest.main()
